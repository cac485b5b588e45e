/*
 * Checks that Action, the undo and redo history of an Archive, reverts and repeats edits to
 * markers and strokes. The tests make an edit in the archive themselves and then record an entry
 * for it; recording applies nothing, so archive and history must already agree when undo is
 * called. Undo moves the newest entry to the redo stack and redo moves it back, and both return
 * whether there was an entry to move. Entries share their objects with the archive, so lists are
 * compared by pointer.
 */
#include "domain/models/action.h"

#include <gtest/gtest.h>

namespace {

MarkerPtr marker(int page) {
    auto m = std::make_shared<Marker>();
    m->timestamp = DateTime::now();
    m->pageNumber = page;
    m->tool = std::make_shared<HighlightMarkerTool>();
    return m;
}

// One point is enough, because the history moves whole strokes or swaps their point lists and
// nothing is drawn here.
StrokePtr stroke(int page) {
    return std::make_shared<Stroke>(QList<QPointF>{{1, 1}}, page, Paint{}, std::make_shared<Pen>());
}

TEST(EditHistory, EmptyListsChangeNothing) {
    Archive archive = Archive::create();
    archive.strokes.append(1, stroke(1));
    // The serialised archive acts as a snapshot, so comparing it afterwards covers all the content
    // it writes, not just one page.
    const QByteArray before = archive.toText();
    Action history;
    EXPECT_FALSE(history.undo(archive));
    EXPECT_FALSE(history.redo(archive));
    EXPECT_EQ(archive.toText(), before);
}

TEST(EditHistory, MarkerEntriesUndoAndRedoOnTheirPage) {
    Archive archive = Archive::create();
    const MarkerPtr kept = marker(2);
    const MarkerPtr added = marker(2);
    archive.markers.append(2, kept);
    archive.markers.append(2, added);
    Action history;
    // The slots are type, page, stroke and marker; an entry for a marker leaves the stroke null.
    history.record({DrawActionType::addMarker, 2, nullptr, added});
    archive.markers.take(2, kept);
    history.record({DrawActionType::removeMarker, 2, nullptr, kept});

    ASSERT_TRUE(history.undo(archive)); // the removal: kept comes back, on top
    // Before its removal kept was below added. Undo appends it instead of restoring its old
    // position, so the order is now added, kept.
    EXPECT_EQ(*archive.markers.list(2), (QList<MarkerPtr>{added, kept}));
    ASSERT_TRUE(history.undo(archive)); // the addition
    EXPECT_EQ(*archive.markers.list(2), (QList<MarkerPtr>{kept}));
    // Redo replays the older entry first: the addition gives kept, added, and the removal then
    // leaves added alone.
    ASSERT_TRUE(history.redo(archive));
    ASSERT_TRUE(history.redo(archive));
    EXPECT_EQ(*archive.markers.list(2), (QList<MarkerPtr>{added}));
    EXPECT_TRUE(history.redoStack.isEmpty());
    EXPECT_EQ(history.undoStack.size(), 2);
}

// One mark over several pages is one entry: undo takes every one of its markers off, and leaves
// the page's older markers; redo puts them all back above those, in the order they were made.
TEST(EditHistory, MarkersOfOneMarkUndoAndRedoTogether) {
    Archive archive = Archive::create();
    const MarkerPtr older = marker(4);
    archive.markers.append(4, older);
    const QList<MarkerPtr> mark{marker(3), marker(4), marker(4), marker(6)};
    for (const MarkerPtr& m : mark)
        archive.markers.append(m->pageNumber, m);
    Action history;
    // The entry's page is 0 because its markers lie on several pages; undo and redo go by each
    // marker's own pageNumber.
    history.record({DrawActionType::addMarkers, 0, nullptr, nullptr, {}, mark});

    ASSERT_TRUE(history.undo(archive));
    // Pages 3 and 6 lose their last marker and drop out of the map, while page 4 stays because it
    // still holds the older one.
    EXPECT_EQ(archive.markers.pages(), QList<int>{4});
    EXPECT_EQ(*archive.markers.list(4), QList<MarkerPtr>{older});
    EXPECT_TRUE(history.undoStack.isEmpty());
    ASSERT_TRUE(history.redo(archive));
    // Page 4 never left the map, so it stays first; 3 and 6 were dropped and come back at the end
    // in the order of the mark.
    EXPECT_EQ(archive.markers.pages(), (QList<int>{4, 3, 6}));
    EXPECT_EQ(*archive.markers.list(4), (QList<MarkerPtr>{older, mark[1], mark[2]}));
    EXPECT_EQ(*archive.markers.list(3), QList<MarkerPtr>{mark[0]});
    EXPECT_EQ(*archive.markers.list(6), QList<MarkerPtr>{mark[3]});
}

// An import adds markers and strokes in one entry: one undo takes both kinds off, one redo puts
// both back.
TEST(EditHistory, MarkersAndStrokesOfOneImportUndoAndRedoTogether) {
    Archive archive = Archive::create();
    const StrokePtr older = stroke(2);
    archive.strokes.append(2, older);
    const QList<MarkerPtr> markers{marker(1), marker(2)};
    const QList<StrokePtr> strokes{stroke(2), stroke(5)};
    for (const MarkerPtr& m : markers)
        archive.markers.append(m->pageNumber, m);
    for (const StrokePtr& s : strokes)
        archive.strokes.append(s->pageNumber, s);
    // Taken after the import, so redo has to rebuild the same content in the same order for the
    // texts to match.
    const QByteArray imported = archive.toText();
    Action history;
    // The last slot carries strokes alongside the markers, under the same addMarkers type.
    history.record({DrawActionType::addMarkers, 0, nullptr, nullptr, {}, markers, strokes});

    ASSERT_TRUE(history.undo(archive));
    EXPECT_TRUE(archive.markers.isEmpty());
    EXPECT_EQ(archive.strokes.pages(), QList<int>{2});
    EXPECT_EQ(*archive.strokes.list(2), QList<StrokePtr>{older});
    ASSERT_TRUE(history.redo(archive));
    EXPECT_EQ(*archive.strokes.list(2), (QList<StrokePtr>{older, strokes[0]}));
    EXPECT_EQ(*archive.strokes.list(5), QList<StrokePtr>{strokes[1]});
    EXPECT_EQ(archive.toText(), imported);
}

TEST(EditHistory, FindsObjectsByIdentityNotByValue) {
    Archive archive = Archive::create();
    const StrokePtr original = stroke(1);
    // The twin has the same values but is another object, and it comes first in the list, so a
    // search by value would take the wrong one off.
    const StrokePtr twin = std::make_shared<Stroke>(*original);
    archive.strokes.append(1, twin);
    archive.strokes.append(1, original);
    Action history;
    history.record({DrawActionType::addStroke, 1, original, nullptr});
    history.undo(archive);
    EXPECT_EQ(*archive.strokes.list(1), QList<StrokePtr>{twin});
}

TEST(EditHistory, EntryWithoutItsObjectChangesNothing) {
    Archive archive = Archive::create();
    archive.strokes.append(1, stroke(1));
    const QByteArray before = archive.toText();
    Action history;
    // Each entry holds the wrong kind of object: a marker for a stroke action, then a stroke for a
    // marker action. The object its type needs is null.
    history.record({DrawActionType::removeStroke, 1, nullptr, marker(1)});
    history.record({DrawActionType::addMarker, 1, stroke(1), nullptr});
    // Undo still returns true and moves the entry on, so an entry that changes nothing does not
    // block the older ones beneath it.
    EXPECT_TRUE(history.undo(archive));
    EXPECT_TRUE(history.undo(archive));
    EXPECT_TRUE(history.redo(archive));
    EXPECT_EQ(archive.toText(), before);
}

// A reshape sits in the history between other edits: undo gives every one of its strokes the
// points from before, redo those from after, and the entries around it stay in their order.
TEST(EditHistory, ReshapeEntriesGiveStrokesTheirPointsBackAndForth) {
    Archive archive = Archive::create();
    const StrokePtr a = stroke(3);
    const StrokePtr b = stroke(3);
    b->points = {{5, 5}, {6, 8}};
    archive.strokes.append(3, a);
    archive.strokes.append(3, b);
    Action history;
    history.record({DrawActionType::addStroke, 3, b, nullptr});
    // These copies must be taken before the points are overwritten, because a reshape changes the
    // stroke objects in place and the old points would otherwise be lost.
    const QList<QPointF> aBefore = a->points, bBefore = b->points;
    a->points = {{11, 21}};
    b->points = {{-5, 5}, {-6, 8}};
    // The fifth slot lists, for each stroke, the stroke itself, its points before and its points
    // after.
    history.record({DrawActionType::reshapeStrokes,
                    3,
                    nullptr,
                    nullptr,
                    {{a, aBefore, a->points}, {b, bBefore, b->points}}});
    const StrokePtr later = stroke(3);
    archive.strokes.append(3, later);
    history.record({DrawActionType::addStroke, 3, later, nullptr});

    ASSERT_TRUE(history.undo(archive)); // the later stroke
    ASSERT_TRUE(history.undo(archive)); // the reshape, both strokes at once
    EXPECT_EQ(a->points, aBefore);
    EXPECT_EQ(b->points, bBefore);
    // A reshape swaps only the points, so the same two objects keep their places in the page's
    // list.
    EXPECT_EQ(*archive.strokes.list(3), (QList<StrokePtr>{a, b}));
    ASSERT_TRUE(history.redo(archive));
    EXPECT_EQ(a->points, (QList<QPointF>{{11, 21}}));
    EXPECT_EQ(b->points, (QList<QPointF>{{-5, 5}, {-6, 8}}));
    EXPECT_EQ(*archive.strokes.list(3), (QList<StrokePtr>{a, b}));
    ASSERT_TRUE(history.redo(archive));
    EXPECT_EQ(*archive.strokes.list(3), (QList<StrokePtr>{a, b, later}));
    // Undone again, then the stroke's own addition: the reshape did not stand in its way.
    history.undo(archive);
    history.undo(archive);
    history.undo(archive);
    // The three undos took off the later stroke, the reshape and the addition of b. No addition
    // was recorded for a, so it remains.
    EXPECT_EQ(*archive.strokes.list(3), QList<StrokePtr>{a});
    // b is out of the archive now, but the redo entries still share it, so its points must be the
    // earlier ones for a later redo to start from.
    EXPECT_EQ(b->points, bBefore);
}

} // namespace
