/*
 * Runs the eraser, lasso and text tools on a document and checks the strokes, the undo history and
 * the saved archive. A test adds strokes, switches the tool, then sends drags or presses with a
 * page number and a scale; view positions are divided by the scale to get page units. The current
 * handler is cast to the chosen tool's own class, so the switch must come before the cast. Undo
 * entries are counted around the action, because one erased stroke or one finished transform
 * should add exactly one.
 */
#include "drawing_document.h"

#include "ui/overlay_canvas/vm/eraser_handler.h"
#include "ui/overlay_canvas/vm/lasso_handler.h"
#include "ui/overlay_canvas/vm/point_bounds.h"
#include "ui/overlay_canvas/vm/text_handler.h"

#include "support/file_helpers.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

using drawing_test::Document;

class DrawingTools : public ::testing::Test {
protected:
    void SetUp() override { file_helpers::freshDocumentsDir(); }
};

std::shared_ptr<Tool> shape() {
    return std::make_shared<Shape>(ShapeType::rectangle);
}
// The text is long so that a press can be level with it and still far from its anchor, which is
// what TextFarFromItsAnchor needs.
std::shared_ptr<Tool> text() {
    return std::make_shared<TextTool>(QStringLiteral("a long note, far wider than the radius"),
                                      14.0, 0xFF000000);
}

// ---- eraser ----------------------------------------------------------------------------------

struct EraseCase {
    // The map gives each stroke a letter, and remainingOnPage1 lists the letters still on the
    // page, in page order. Strokes on page 2 are only counted.
    const char* name;
    // Puts strokes on the pages; returns them by name.
    std::function<std::map<char, StrokePtr>(Document&)> setUp;
    QList<QPointF> drag; // page units at scale 1, on page 1; radius 10
    QString remainingOnPage1;
    int remainingOnPage2;
};

// Strokes are matched by pointer, so an undone erase must bring back the same object, not an equal
// copy. A stroke missing from the map adds no letter and goes unnoticed here.
QString names(const QList<StrokePtr>& list, const std::map<char, StrokePtr>& named) {
    QString out;
    for (const StrokePtr& s : list)
        for (const auto& [name, stroke] : named)
            if (stroke == s)
                out += QChar(name);
    return out;
}

const EraseCase kEraseCases[] = {
    {"PointWithinTheRadius",
     [](Document& d) {
         // (58, 56) is 8 across and 6 down from the first point, a distance of exactly 10, so the
         // radius itself still counts as a hit.
         return std::map<char, StrokePtr>{{'A', d.add(1, {{50, 50}, {90, 90}})}};
     },
     {{58, 56}},
     "",
     0},
    {"PointBeyondTheRadius",
     [](Document& d) {
         // 8 across and 8 down is about 11.3, just outside the radius of 10.
         return std::map<char, StrokePtr>{{'A', d.add(1, {{50, 50}, {90, 90}})}};
     },
     {{58, 58}},
     "A",
     0},
    {"SegmentBetweenFarPointsIsNotErased",
     [](Document& d) {
         // The eraser crosses the line at (100, 50), but the nearest stored point is 100 away. Pen
         // strokes are hit by their points, not by the segments between them.
         return std::map<char, StrokePtr>{{'A', d.add(1, {{0, 50}, {200, 50}})}};
     },
     {{100, 40}, {100, 50}, {100, 60}},
     "A",
     0},
    {"TextNearItsAnchor",
     [](Document& d) {
         return std::map<char, StrokePtr>{{'T', d.add(1, {{100, 100}}, text())}};
     },
     {{105, 105}},
     "",
     0},
    {"TextFarFromItsAnchor",
     [](Document& d) {
         // The press is about 60 from the anchor. Text is hit by its anchor, not by the area its
         // letters cover.
         return std::map<char, StrokePtr>{{'T', d.add(1, {{100, 100}}, text())}};
     },
     {{160, 108}},
     "T",
     0},
    {"ShapeByItsGrownBounds",
     [](Document& d) {
         // A shape is hit by its bounds grown by the radius: x = 209 is 9 past the right edge at
         // 200. The nearest stored point is more than 26 away, so a test of points alone would
         // miss.
         return std::map<char, StrokePtr>{{'S', d.add(1, {{100, 100}, {200, 150}}, shape())}};
     },
     {{209, 125}},
     "",
     0},
    {"OnePointShapeOnlyNearTheOrigin",
     [](Document& d) {
         return std::map<char, StrokePtr>{{'S', d.add(1, {{300, 300}}, shape())},
                                          {'Z', d.add(1, {{400, 400}}, shape())}};
     },
     {{300, 300}, {5, 5}},
     "",
     0},
    {"FiveStrokesInOneDrag",
     [](Document& d) {
         std::map<char, StrokePtr> m;
         // The strokes stand 40 apart and the drag stops on each top point, so a radius of 10
         // reaches one stroke at a time. X lies far below the drag and must stay.
         for (int i = 0; i < 5; ++i)
             m['A' + i] = d.add(1, {{50.0 + 40 * i, 50}, {50.0 + 40 * i, 90}});
         m['X'] = d.add(1, {{50, 300}});
         return m;
     },
     {{50, 50}, {90, 50}, {130, 50}, {170, 50}, {210, 50}},
     "X",
     0},
    {"AnotherPageIsUntouched",
     [](Document& d) {
         // This stroke has the same coordinates on page 2 and is left out of the map, so only the
         // count for that page checks it.
         d.add(2, {{50, 50}});
         return std::map<char, StrokePtr>{{'A', d.add(1, {{50, 50}})}};
     },
     {{50, 50}},
     "",
     1},
    {"EmptyPage", [](Document&) { return std::map<char, StrokePtr>{}; }, {{50, 50}}, "", 0},
};

// The fixture is already a test class, so the parameter comes from the interface alone;
// TestWithParam would bring in a second test base.
class EraserCases : public DrawingTools, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraserCases, ErasesWholeStrokesWithOneEntryEach) {
    Document doc;
    const auto named = GetParam().setUp(doc);
    const QString before = names(doc.strokes(1), named);
    // Adding the strokes made entries of its own, so the count is taken after the set-up and only
    // the growth is compared.
    const qsizetype entries = doc.marker.history().undoStack.size();
    doc.drawing.switchTool(ToolType::eraser);
    doc.drag(1, 1.0, GetParam().drag);
    EXPECT_EQ(names(doc.strokes(1), named), GetParam().remainingOnPage1);
    EXPECT_EQ(doc.strokes(2).size(), GetParam().remainingOnPage2);
    // One letter stands for one stroke, so the difference in length is the number erased: "ABCDEX"
    // down to "X" gives 5.
    const qsizetype erased = before.size() - GetParam().remainingOnPage1.size();
    EXPECT_EQ(doc.marker.history().undoStack.size(), entries + erased);
    // As many undos bring every erased stroke back; redo takes them again.
    for (qsizetype i = 0; i < erased; ++i)
        doc.marker.undo();
    QString restored = names(doc.strokes(1), named);
    // Undo need not restore the page order for this check, so the letters are sorted. The earlier
    // list is not, so a case must add its strokes in alphabetical order.
    std::sort(restored.begin(), restored.end());
    EXPECT_EQ(restored, before);
    for (qsizetype i = 0; i < erased; ++i)
        doc.marker.redo();
    EXPECT_EQ(names(doc.strokes(1), named), GetParam().remainingOnPage1);
}

INSTANTIATE_TEST_SUITE_P(Hits, EraserCases, ::testing::ValuesIn(kEraseCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(DrawingTools, EraserRadiusFollowsTheMenuAndTheCursorStaysAfterTheDrag) {
    Document doc;
    doc.add(1, {{50, 50}});
    doc.drawing.switchTool(ToolType::eraser);
    // The size changes after the tool is chosen, so the handler has to follow later settings. The
    // drag passes 25 units from the point, beyond the initial 10 but within 30.
    doc.drawing.setEraserSize(30);
    // At scale 2 a drag 50 pixels right of the point is 25 page units from it.
    doc.drag(1, 2.0, {{150, 100}, {150, 101}});
    EXPECT_TRUE(doc.strokes(1).isEmpty());
    auto* eraser = static_cast<EraserHandler*>(doc.manager().currentHandler());
    ASSERT_TRUE(eraser->eraserPosition());
    // The last drag position (150, 101) divided by scale 2 gives (75, 50.5).
    EXPECT_EQ(*eraser->eraserPosition(), QPointF(75, 50.5));
    // A press without a drag clears the position again.
    doc.manager().handlePointerDown({QPointF(1, 1), 1, 2.0});
    EXPECT_FALSE(eraser->eraserPosition());
}

// ---- lasso -----------------------------------------------------------------------------------

// A square outline around (x0..x1, y0..y1) at scale 1.
QList<QPointF> outline(double x0, double y0, double x1, double y1) {
    // The last point repeats the first, so the drag closes the outline itself. Start it away from
    // any frame already on the page, since a drag that begins on one is taken as a grab.
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// The reference comes from the manager, and tests go on reading it after a switch to another tool.
// They rely on the manager keeping its handlers alive.
LassoHandler& lasso(Document& doc) {
    doc.drawing.switchTool(ToolType::lasso);
    return *static_cast<LassoHandler*>(doc.manager().currentHandler());
}

TEST_F(DrawingTools, LassoSelectsStrokesWithAPointInsideTheOutline) {
    const struct {
        const char* name;
        QList<QPointF> outline;
        int selected; // of A (one point inside) and B (all outside)
    } cases[] = {
        {"OnePointInside", outline(0, 0, 60, 60), 1},
        {"NothingEnclosed", outline(300, 300, 400, 400), 0},
        {"OutlineOfOnePoint", {{55, 30}}, 0},
        // A figure eight: both loops count (non-zero winding).
        {"CrossingItself", {{0, 0}, {60, 60}, {60, 0}, {0, 60}, {0, 0}}, 1},
    };
    for (const auto& c : cases) {
        Document doc;
        // A's first point lies in the square outline and in the right-hand loop of the figure
        // eight, which crosses itself at (30, 30). Its second point is far outside, so one
        // enclosed point is enough to select a stroke.
        const StrokePtr a = doc.add(1, {{55, 30}, {500, 500}});
        doc.add(1, {{200, 10}, {210, 20}});
        LassoHandler& handler = lasso(doc);
        doc.drag(1, 1.0, c.outline);
        const LassoSelection& s = handler.selection();
        ASSERT_EQ(s.selectedStrokes.size(), c.selected) << c.name;
        // A frame exists exactly when something is selected.
        EXPECT_EQ(s.selectionRect.has_value(), c.selected > 0) << c.name;
        if (c.selected) {
            EXPECT_EQ(s.selectedStrokes[0], a) << c.name;
        }
        // The drawn outline is gone once the drag ends, whether or not it caught anything.
        EXPECT_FALSE(handler.currentStroke) << c.name;
        EXPECT_FALSE(s.lassoPath) << c.name;
    }
}

// Selects A = (100,100)-(200,200) and returns the handler.
LassoHandler& selectSquare(Document& doc, StrokePtr* a = nullptr) {
    // The stroke is handed out through the pointer only if one is given, so tests that need just
    // the handler can leave it out.
    const StrokePtr stroke = doc.add(1, {{100, 100}, {200, 200}});
    if (a)
        *a = stroke;
    LassoHandler& handler = lasso(doc);
    doc.drag(1, 1.0, outline(90, 90, 210, 210));
    // The frame follows the bounds of the strokes' points, not the outline, which was drawn 10
    // units further out.
    EXPECT_EQ(handler.selection().selectionRect, QRectF(100, 100, 100, 100));
    return handler;
}

TEST_F(DrawingTools, LassoGrabsCornersBeforeTheInside) {
    Document doc;
    StrokePtr a;
    LassoHandler& handler = selectSquare(doc, &a);
    // The spy starts after the selection, so it counts the transforms only.
    QSignalSpy changed(&doc.marker, &MarkerViewModel::changed);
    // (105, 105) is inside the frame but within reach of the top-left corner: a resize.
    doc.drag(1, 1.0, {{105, 105}, {85, 85}});
    // The drag's shift of (-20, -20) is applied to the corner, so (100, 100) goes to (80, 80)
    // although the grab was 5 units off it. The opposite corner stays fixed.
    EXPECT_EQ(a->points, (QList<QPointF>{{80, 80}, {200, 200}}));
    // A move from inside.
    doc.drag(1, 1.0, {{150, 150}, {160, 170}});
    // The move adds (10, 20) to the points the resize left: (80, 80) becomes (90, 100).
    EXPECT_EQ(a->points, (QList<QPointF>{{90, 100}, {210, 220}}));
    EXPECT_EQ(handler.selection().selectionRect, QRectF(90, 100, 120, 120));
    // Saved: the model notified once per transform, so the saver writes.
    EXPECT_EQ(changed.count(), 2);
    // Undoing both transforms and then the stroke's addition removes it, and it leaves the
    // selection.
    for (int i = 0; i < 3; ++i)
        doc.marker.undo();
    EXPECT_TRUE(doc.strokes(1).isEmpty());
    EXPECT_TRUE(handler.selection().selectedStrokes.isEmpty());
    EXPECT_FALSE(handler.selection().selectionRect);
}

namespace {

// Where the drag starts decides the kind of transform: inside the frame, on a corner, or on the
// rotation handle. A case must change every stroke it lists, since the test compares them one by
// one; a lone point turned about itself, for example, would not change.
struct TransformCase {
    const char* name;
    QList<QList<QPointF>> strokes; // all inside the outline (90, 90)-(210, 210)
    QList<QPointF> drag;           // view positions at scale 1
};

// Scale moves the bottom-right corner by (50, 60), so the frame grows from 100 by 100 to 150 by
// 160. Rotate goes from 80 above the centre (150, 150) to 80 right of it, which is the quarter
// turn.
const TransformCase kTransformCases[] = {
    {"Move", {{{100, 100}, {200, 200}}}, {{150, 150}, {170, 130}}},
    {"Scale", {{{100, 100}, {200, 200}}}, {{200, 200}, {250, 260}}},
    // The rotation handle is 30 above the middle of the top edge; a quarter turn.
    {"Rotate", {{{100, 100}, {200, 200}}}, {{150, 70}, {230, 150}}},
    {"MoveOfThreeStrokes",
     {{{100, 100}, {120, 130}}, {{150, 150}, {200, 200}}, {{180, 110}}},
     {{150, 150}, {140, 175}}},
};

class LassoTransformHistory : public DrawingTools,
                              public ::testing::WithParamInterface<TransformCase> {};

// Takes copies of the points. The strokes are shared pointers, so keeping those would compare a
// stroke with itself after a transform.
QList<QList<QPointF>> pointsOf(const QList<StrokePtr>& strokes) {
    QList<QList<QPointF>> out;
    for (const StrokePtr& s : strokes)
        out << s->points;
    return out;
}

// The points of the page's strokes as the archive file on disk holds them.
QList<QList<QPointF>> savedPoints(Document& doc, const QString& md5, int page) {
    // Flushing first puts pending changes on disk. The file is then read and parsed again, so the
    // result does not come from the model in memory. A page without a list gives an empty result.
    EXPECT_TRUE(doc.marker.flush());
    const Archive saved =
        Archive::fromText(file_helpers::read(ArchiveRepository::archivePath(md5)));
    const QList<StrokePtr>* list = saved.strokes.list(page);
    return list ? pointsOf(*list) : QList<QList<QPointF>>();
}

} // namespace

// A finished transform is one history entry for all the strokes it changed: undo gives them
// their points back (in the model, on screen and in the file) without touching older edits, redo
// applies the transform again.
TEST_P(LassoTransformHistory, UndoAndRedoOneTransform) {
    const TransformCase& c = GetParam();
    // The value is kept because it also leads to the archive file that savedPoints reads back.
    const QString md5 = drawing_test::freshMd5();
    Document doc(md5);
    QList<StrokePtr> selected;
    for (const QList<QPointF>& points : c.strokes)
        selected << doc.add(1, points);
    // Added last and left outside the outline, this stroke shows that a transform touches the
    // selection only. It also keeps the selected strokes at the front of the page's list.
    const StrokePtr outside = doc.add(1, {{400, 400}, {420, 430}});
    LassoHandler& handler = lasso(doc);
    doc.drag(1, 1.0, outline(90, 90, 210, 210));
    ASSERT_EQ(handler.selection().selectedStrokes.size(), selected.size());
    const qsizetype entries = doc.marker.history().undoStack.size();
    const QList<QList<QPointF>> before = pointsOf(doc.strokes(1));

    doc.drag(1, 1.0, c.drag);
    const QList<QList<QPointF>> after = pointsOf(doc.strokes(1));
    ASSERT_EQ(doc.marker.history().undoStack.size(), entries + 1);
    // The selected strokes were added first, so index i means the same stroke in both lists.
    for (qsizetype i = 0; i < selected.size(); ++i)
        EXPECT_NE(after[i], before[i]) << i;
    EXPECT_EQ(outside->points, (QList<QPointF>{{400, 400}, {420, 430}}));
    EXPECT_EQ(savedPoints(doc, md5, 1), after);

    doc.marker.undo();
    EXPECT_EQ(pointsOf(doc.strokes(1)), before);
    EXPECT_EQ(doc.strokes(1).size(), selected.size() + 1); // the additions still stand
    EXPECT_EQ(doc.marker.history().undoStack.size(), entries);
    EXPECT_EQ(savedPoints(doc, md5, 1), before);
    // The frame sits on the strokes where they are now, and can be grabbed there again.
    QList<QPointF> all;
    // The first entries are the selected strokes; the one outside is cut off, or the expected
    // frame would stretch to it.
    for (const QList<QPointF>& points : before.mid(0, selected.size()))
        all << points;
    EXPECT_EQ(handler.selection().selectionRect, pointBounds(all));

    doc.marker.redo();
    EXPECT_EQ(pointsOf(doc.strokes(1)), after);
    EXPECT_EQ(savedPoints(doc, md5, 1), after);
    // The single redo used up the one entry that was undone.
    EXPECT_FALSE(doc.marker.canRedo());
}

INSTANTIATE_TEST_SUITE_P(Lasso, LassoTransformHistory, ::testing::ValuesIn(kTransformCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A grab that does not move anything, and an outline drawn to select, make no entry.
TEST_F(DrawingTools, LassoSelectingOrAGrabWithoutMovementMakesNoEntry) {
    Document doc;
    LassoHandler& handler = selectSquare(doc);
    const qsizetype entries = doc.marker.history().undoStack.size();
    // The pointer does travel, 20 units out and 20 back, but it ends where it began. The net
    // result decides whether there is an entry, not the movement on the way.
    doc.drag(1, 1.0, {{150, 150}, {170, 170}, {150, 150}});
    EXPECT_EQ(doc.marker.history().undoStack.size(), entries);
    EXPECT_EQ(handler.selection().selectionRect, QRectF(100, 100, 100, 100));
}

TEST_F(DrawingTools, LassoCornerPastTheOppositeOneMirrorsAndLeavesAnUprightFrame) {
    Document doc;
    StrokePtr a;
    LassoHandler& handler = selectSquare(doc, &a);
    // The bottom-right corner dragged to (50, 150): past the left edge.
    doc.drag(1, 1.0, {{200, 200}, {50, 150}});
    // Scaling is about the top-left corner. The width goes from 100 to -50, a factor of -0.5, and
    // the height from 100 to 50, a factor of 0.5, so (200, 200) lands on (50, 150) and (100, 100)
    // stays.
    EXPECT_EQ(a->points, (QList<QPointF>{{100, 100}, {50, 150}}));
    EXPECT_EQ(handler.selection().selectionRect, QRectF(50, 100, 50, 50));
    // The new top-left corner can be grabbed.
    doc.drag(1, 1.0, {{50, 100}, {40, 90}});
    // The fixed corner is now (100, 150), and both sides grow from 50 to 60, a factor of 1.2. So y
    // = 100 becomes 150 - 60 = 90 and x = 50 becomes 100 - 60 = 40.
    EXPECT_EQ(a->points, (QList<QPointF>{{100, 90}, {40, 150}}));
}

// A scale factor is the new extent over the old one, so a flat axis would divide by zero. Such an
// axis must keep its coordinates: the horizontal line grows to x = 250 while its y stays 100.
TEST_F(DrawingTools, LassoScalingLeavesAnAxisWithoutExtentAlone) {
    const struct {
        const char* name;
        QList<QPointF> points;
        QList<QPointF> scaled; // after the bottom-right corner moves by (+50, +50)
    } cases[] = {
        {"HorizontalLine", {{100, 100}, {200, 100}}, {{100, 100}, {250, 100}}},
        {"VerticalLine", {{100, 100}, {100, 200}}, {{100, 100}, {100, 250}}},
        {"OnePoint", {{100, 100}}, {{100, 100}}},
    };
    for (const auto& c : cases) {
        Document doc;
        const StrokePtr s = doc.add(1, c.points);
        LassoHandler& handler = lasso(doc);
        doc.drag(1, 1.0, outline(90, 90, 210, 210));
        ASSERT_EQ(handler.selection().selectedStrokes.size(), 1) << c.name;
        // The corner is read from the frame because it differs by row: (200, 100), (100, 200) and
        // (100, 100).
        const QPointF corner = handler.selection().selectionRect->bottomRight();
        doc.drag(1, 1.0, {corner, corner + QPointF(50, 50)});
        EXPECT_EQ(s->points, c.scaled) << c.name;
        for (const QPointF& p : s->points)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << c.name;
        // The JSON library writes NaN and infinity as null. A point is stored as [x,y], so "null]"
        // would be a point whose last coordinate is not finite.
        const QByteArray text = doc.marker.archive()->toText();
        EXPECT_FALSE(text.contains("null]")) << c.name;
    }
}

TEST_F(DrawingTools, LassoRotatesAboutTheCurrentFrameCentre) {
    Document doc;
    StrokePtr a;
    LassoHandler& handler = selectSquare(doc, &a);
    // Move first: the pivot is the centre of the frame where it is now, (160, 150).
    doc.drag(1, 1.0, {{150, 150}, {160, 150}});
    // The rotation handle is 30 above the top edge's middle; a quarter turn clockwise.
    doc.drag(1, 1.0, {{160, 70}, {250, 150}});
    // After the move the points are (110, 100) and (210, 200), which are (-50, -50) and (50, 50)
    // from the pivot. A quarter turn makes these (50, -50) and (-50, 50), giving (210, 100) and
    // (110, 200). The pointer ends 90 from the pivot after starting at 80, so only its angle
    // counts. Sine and cosine round, hence the tolerance.
    ASSERT_EQ(a->points.size(), 2);
    EXPECT_NEAR(a->points[0].x(), 210, 1e-9);
    EXPECT_NEAR(a->points[0].y(), 100, 1e-9);
    EXPECT_NEAR(a->points[1].x(), 110, 1e-9);
    EXPECT_NEAR(a->points[1].y(), 200, 1e-9);
    EXPECT_EQ(handler.selection().rotationCenter, QPointF(160, 150));

    // One point turns about itself: nothing moves, nothing becomes NaN.
    Document single;
    const StrokePtr dot = single.add(1, {{100, 100}});
    LassoHandler& one = lasso(single);
    single.drag(1, 1.0, outline(90, 90, 110, 110));
    // The frame of one point has no size, so the handle is 30 above the point itself and the pivot
    // is the point.
    single.drag(1, 1.0, {{100, 70}, {130, 100}});
    EXPECT_EQ(dot->points, (QList<QPointF>{{100, 100}}));
    EXPECT_TRUE(one.selection().selectionRect);
}

TEST_F(DrawingTools, LassoSelectionBelongsToItsPage) {
    Document doc;
    StrokePtr a;
    LassoHandler& handler = selectSquare(doc, &a);
    const StrokePtr b = doc.add(2, {{150, 150}});
    // The same spot on page 2 does not move page 1's selection: it starts a new outline.
    doc.drag(2, 1.0, {{150, 150}, {160, 170}});
    EXPECT_EQ(a->points, (QList<QPointF>{{100, 100}, {200, 200}}));
    EXPECT_EQ(b->points, (QList<QPointF>{{150, 150}}));
    // The drag on page 2 dropped the old selection, and its short outline enclosed nothing to
    // replace it.
    EXPECT_TRUE(handler.selection().selectedStrokes.isEmpty());
    // Switching tools ends a selection.
    LassoHandler& again = selectSquare(doc);
    // The helper added a second stroke on top of the first, so the outline holds more than one; it
    // is enough that something is selected before the switch.
    EXPECT_FALSE(again.selection().selectedStrokes.isEmpty());
    doc.drawing.switchTool(ToolType::pen);
    EXPECT_TRUE(again.selection().selectedStrokes.isEmpty());
}

// ---- text ------------------------------------------------------------------------------------

TextHandler& textTool(Document& doc) {
    doc.drawing.switchTool(ToolType::text);
    return *static_cast<TextHandler*>(doc.manager().currentHandler());
}

TEST_F(DrawingTools, TextIsStoredAtTheClickInPageUnitsOnThePageOfTheClick) {
    Document doc;
    TextHandler& handler = textTool(doc);
    // The press is on page 4 at scale 1.5, so (150, 300) in the view is (100, 200) in page units.
    doc.manager().handlePointerDown({QPointF(150, 300), 4, 1.5});
    ASSERT_TRUE(handler.isEditing());
    EXPECT_EQ(handler.textPosition(), QPointF(100, 200));
    // The blanks at both ends are trimmed on saving, while the line break inside the text stays.
    handler.setText(QStringLiteral("  注释\nsecond line  "));
    handler.saveText();
    EXPECT_FALSE(handler.isEditing());
    ASSERT_EQ(doc.strokes(4).size(), 1);
    // The time stamp changes from run to run, so it is removed before the text is compared. The
    // ordered JSON type keeps its keys in place, so the comparison fixes their order too. The
    // colour 4278190080 is 0xFF000000 in decimal.
    ordered_json json = doc.strokes(4)[0]->toJson();
    json.erase("timestamp");
    EXPECT_EQ(
        json.dump(),
        R"({"paint":{"color":4278190080,"style":"PaintingStyle.fill","strokeWidth":1.0,"alpha":255},"points":[[100.0,200.0]],"pageNumber":4,"tool":{"type":"text","text":"注释\nsecond line","fontSize":14.0,"color":4278190080}})");
}

TEST_F(DrawingTools, TextIsSavedNotDropped) {
    const struct {
        const char* name;
        QString typed;
        std::function<void(Document&, TextHandler&)> then;
        int stored; // on page 1
        bool editing;
    } cases[] = {
        {"WhiteSpaceOnlyAddsNothing", QStringLiteral(" \n\t "),
         [](Document&, TextHandler& h) { h.saveText(); }, 0, false},
        {"CancelAddsNothing", QStringLiteral("x"),
         [](Document&, TextHandler& h) { h.cancelEditing(); }, 0, false},
        {"ClickElsewhereSavesAndOpensANewEditor", QStringLiteral("first"),
         [](Document& d, TextHandler&) {
             // The second press stores the first text and opens a new editor at (5, 5), so one
             // stroke is stored while editing is still on.
             d.manager().handlePointerDown({QPointF(5, 5), 1, 1.0});
         },
         1, true},
        {"ToolSwitchSaves", QStringLiteral("note"),
         [](Document& d, TextHandler&) { d.drawing.switchTool(ToolType::pen); }, 1, false},
        {"ClosingTheTabSaves", QStringLiteral("note"),
         [](Document& d, TextHandler&) { d.drawing.dispose(); }, 1, false},
        {"UncommittedCompositionIsKept", QStringLiteral("ab"),
         [](Document& d, TextHandler& h) {
             // The composition is input method text that is not committed yet. A tool switch must
             // store it after the typed part, giving "ab中".
             h.setComposition(QStringLiteral("中"));
             d.drawing.switchTool(ToolType::marker);
         },
         1, false},
        {"HundredThousandCharacters", QString(100000, QLatin1Char('x')),
         [](Document&, TextHandler& h) { h.saveText(); }, 1, false},
    };
    for (const auto& c : cases) {
        Document doc;
        TextHandler& handler = textTool(doc);
        doc.manager().handlePointerDown({QPointF(40, 60), 1, 1.0});
        handler.setText(c.typed);
        // This step ends the edit in the row's own way. The handler is still read afterwards, even
        // once the tool has been switched or the drawing model disposed of.
        c.then(doc, handler);
        ASSERT_EQ(doc.strokes(1).size(), c.stored) << c.name;
        EXPECT_EQ(handler.isEditing(), c.editing) << c.name;
        if (c.stored) {
            // The page was empty before, so its one stroke came from the text tool and the cast
            // holds.
            const auto* tool = static_cast<const TextTool*>(doc.strokes(1)[0]->tool.get());
            // The expected text is what was typed, plus the composition for the one row that has
            // it, trimmed as saving does.
            EXPECT_EQ(tool->text, (c.typed + (std::string(c.name).starts_with("Uncommitted")
                                                  ? QStringLiteral("中")
                                                  : QString()))
                                      .trimmed())
                << c.name;
            // The stroke sits at the first press, also in the row where a second press at (5, 5)
            // caused the saving.
            EXPECT_EQ(doc.strokes(1)[0]->points, (QList<QPointF>{{40, 60}})) << c.name;
            // The history round-trips.
            doc.marker.undo();
            EXPECT_TRUE(doc.strokes(1).isEmpty()) << c.name;
            // The history belongs to the marker model, so undo and redo are expected to work here
            // even after the drawing model was disposed of.
            doc.marker.redo();
            EXPECT_EQ(doc.strokes(1).size(), 1) << c.name;
        }
    }
}

} // namespace
