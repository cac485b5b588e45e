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

StrokePtr stroke(int page) {
    return std::make_shared<Stroke>(QList<QPointF>{{1, 1}}, page, Paint{}, std::make_shared<Pen>());
}

TEST(EditHistory, EmptyListsChangeNothing) {
    Archive archive = Archive::create();
    archive.strokes.append(1, stroke(1));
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
    history.record({DrawActionType::addMarker, 2, nullptr, added});
    archive.markers.take(2, kept);
    history.record({DrawActionType::removeMarker, 2, nullptr, kept});

    ASSERT_TRUE(history.undo(archive)); // the removal: kept comes back, on top
    EXPECT_EQ(*archive.markers.list(2), (QList<MarkerPtr>{added, kept}));
    ASSERT_TRUE(history.undo(archive)); // the addition
    EXPECT_EQ(*archive.markers.list(2), (QList<MarkerPtr>{kept}));
    ASSERT_TRUE(history.redo(archive));
    ASSERT_TRUE(history.redo(archive));
    EXPECT_EQ(*archive.markers.list(2), (QList<MarkerPtr>{added}));
    EXPECT_TRUE(history.redoStack.isEmpty());
    EXPECT_EQ(history.undoStack.size(), 2);
}

TEST(EditHistory, FindsObjectsByIdentityNotByValue) {
    Archive archive = Archive::create();
    const StrokePtr original = stroke(1);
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
    history.record({DrawActionType::removeStroke, 1, nullptr, marker(1)});
    history.record({DrawActionType::addMarker, 1, stroke(1), nullptr});
    EXPECT_TRUE(history.undo(archive));
    EXPECT_TRUE(history.undo(archive));
    EXPECT_TRUE(history.redo(archive));
    EXPECT_EQ(archive.toText(), before);
}

} // namespace
