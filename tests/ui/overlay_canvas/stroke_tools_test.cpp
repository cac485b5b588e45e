/*
 * Runs whole drags through the drawing tools of a test document and checks the strokes they store:
 * points, paint, page, tool and JSON. A test picks a tool through doc.drawing, then sends the drag
 * with doc.drag or with separate pan start, update and end calls, which leave room to change a
 * setting or tool in between. The result is read from doc.strokes and from the undo state of
 * doc.marker. The tables build a new Document for each row, since a row that stores anything
 * expects exactly one stroke.
 */
#include "drawing_document.h"

#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using drawing_test::Document;

class StrokeTools : public ::testing::Test {
protected:
    // Runs once per test, not once per table row, so archive files left by an earlier test are
    // gone.
    void SetUp() override { file_helpers::freshDocumentsDir(); }
};

TEST_F(StrokeTools, StoreGeometryInPageUnits) {
    // Positions and widths are divided by the scale: at 1.5 the point (15, 30) is stored as (10,
    // 20), and a 2 pixel pen as 2 / 1.5, about 1.33 page units. The width is compared exactly, so
    // the rows divide in double and then narrow to float.
    const struct {
        const char* name;
        ToolType tool;
        double scale;
        QList<QPointF> drag;
        QList<QPointF> stored;
        float width;
    } cases[] = {
        {"PenAt100",
         ToolType::pen,
         1.0,
         {{10, 20}, {30, 40}, {50, 20}},
         {{10, 20}, {30, 40}, {50, 20}},
         2.0f},
        {"PenAt150",
         ToolType::pen,
         1.5,
         {{15, 30}, {45, 60}},
         {{10, 20}, {30, 40}},
         float(2 / 1.5)},
        {"LineOf100PixelsAt200",
         ToolType::shape,
         2.0,
         {{100, 100}, {150, 100}, {200, 100}},
         {{50, 50}, {100, 50}},
         1.0f},
        {"MarkerAt150",
         ToolType::marker,
         1.5,
         {{0, 0}, {150, 0}},
         {{0, 0}, {100, 0}},
         float(4 / 1.5)},
        // A shape keeps its start and its latest point only.
        {"ShapeWithManySteps",
         ToolType::shape,
         1.0,
         {{1, 1}, {5, 5}, {9, 2}, {7, 8}},
         {{1, 1}, {7, 8}},
         2.0f},
        {"ShapeOfNoSize", ToolType::shape, 1.0, {{4, 4}}, {{4, 4}}, 2.0f},
        {"PenOfOnePoint", ToolType::pen, 1.0, {{4, 4}}, {{4, 4}}, 2.0f},
    };
    for (const auto& c : cases) {
        Document doc;
        if (c.tool == ToolType::shape)
            doc.drawing.setShapeType(ShapeType::line);
        doc.drawing.switchTool(c.tool);
        // Page 3 rather than 1, so that a stroke filed under a fixed first page would fail.
        doc.drag(3, c.scale, c.drag);
        const QList<StrokePtr> strokes = doc.strokes(3);
        // Stops here when nothing was stored, because the checks below index strokes[0].
        ASSERT_EQ(strokes.size(), 1) << c.name;
        EXPECT_EQ(strokes[0]->points, c.stored) << c.name;
        EXPECT_EQ(strokes[0]->paint.strokeWidth, c.width) << c.name;
        EXPECT_EQ(strokes[0]->pageNumber, 3) << c.name;
        EXPECT_EQ(strokes[0]->tool->type(), c.tool) << c.name;
        // The end of the drag must hand the stroke over: the handler keeps none, and the edit can
        // be undone.
        EXPECT_FALSE(doc.manager().currentHandler()->currentStroke) << c.name;
        EXPECT_TRUE(doc.marker.canUndo()) << c.name;
    }
}

// The stored form of what each tool makes, timestamps aside.
TEST_F(StrokeTools, WriteTheirStrokesAsStored) {
    // The JSON is compared as text, so key order and number format count too. Colours are ARGB in
    // decimal: 2164255547 is 0x80FFEB3B, and alpha repeats its top byte, 128. The rectangle's fill
    // is the pen's blue with alpha 77; a line or an arrow has a null fill.
    const struct {
        const char* name;
        ToolType tool;
        ShapeType shape;
        const char* json;
    } cases[] = {
        {"Pen", ToolType::pen, ShapeType::rectangle,
         R"({"paint":{"color":4280391411,"style":"PaintingStyle.stroke","strokeWidth":2.0,"alpha":255},"points":[[10.0,20.0],[30.0,40.0],[50.0,60.0]],"pageNumber":2,"tool":{"type":"pen"}})"},
        {"Marker", ToolType::marker, ShapeType::rectangle,
         R"({"paint":{"color":2164255547,"style":"PaintingStyle.stroke","strokeWidth":4.0,"alpha":128},"points":[[10.0,20.0],[30.0,40.0],[50.0,60.0]],"pageNumber":2,"tool":{"type":"marker"}})"},
        {"Rectangle", ToolType::shape, ShapeType::rectangle,
         R"({"paint":{"color":4280391411,"style":"PaintingStyle.stroke","strokeWidth":2.0,"alpha":255},"points":[[10.0,20.0],[50.0,60.0]],"pageNumber":2,"tool":{"type":"shape","shapeType":"rectangle","fillPaint":{"color":1294046963,"style":"PaintingStyle.fill","strokeWidth":0.0,"alpha":77}}})"},
        {"Line", ToolType::shape, ShapeType::line,
         R"({"paint":{"color":4280391411,"style":"PaintingStyle.stroke","strokeWidth":2.0,"alpha":255},"points":[[10.0,20.0],[50.0,60.0]],"pageNumber":2,"tool":{"type":"shape","shapeType":"line","fillPaint":null}})"},
        {"Arrow", ToolType::shape, ShapeType::arrow,
         R"({"paint":{"color":4280391411,"style":"PaintingStyle.stroke","strokeWidth":2.0,"alpha":255},"points":[[10.0,20.0],[50.0,60.0]],"pageNumber":2,"tool":{"type":"shape","shapeType":"arrow","fillPaint":null}})"},
    };
    for (const auto& c : cases) {
        Document doc;
        // Set for the pen and marker rows as well, whose JSON must not mention a shape.
        doc.drawing.setShapeType(c.shape);
        doc.drawing.switchTool(c.tool);
        // The middle point tells the tools apart: pen and marker keep (30, 40), shapes drop it.
        doc.drag(2, 1.0, {{10, 20}, {30, 40}, {50, 60}});
        ASSERT_EQ(doc.strokes(2).size(), 1) << c.name;
        ordered_json json = doc.strokes(2).first()->toJson();
        // The timestamp differs from run to run, so it cannot be part of the expected text.
        json.erase("timestamp");
        EXPECT_EQ(json.dump(), c.json) << c.name;
        // What is written reads back: the archive saver's file holds it.
        ordered_json archive = doc.marker.archive()->toJson();
        // The temporary Archive lives until the end of this statement, so the list pointer into it
        // is still valid when its size is read.
        EXPECT_EQ(Archive::fromJson(archive).strokes.list(2)->size(), 1) << c.name;
    }
}

// A setting changed during a drag applies from the next drag.
TEST_F(StrokeTools, TakeTheirPaintAtTheDragStart) {
    Document doc;
    doc.drawing.switchTool(ToolType::pen);
    doc.manager().handlePanStart({QPointF(1, 1)}, 1, 1.0);
    // Both setters run between the start and the first update, while the stroke is already open;
    // it must end with the colour and width the pen had before.
    doc.drawing.setPenColor(0xFFF44336);
    doc.drawing.setPenWidth(5);
    doc.manager().handlePanUpdate({QPointF(9, 9)});
    doc.manager().handlePanEnd();
    ASSERT_EQ(doc.strokes(1).size(), 1);
    EXPECT_EQ(doc.strokes(1)[0]->paint.color, 0xFF2196F3u);
    EXPECT_EQ(doc.strokes(1)[0]->paint.strokeWidth, 2.0f);
}

// Bad drags: nothing half-stored, nothing that is not finite.
TEST_F(StrokeTools, RefuseDragsWithoutAUsableScaleOrPosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A bad scale or start refuses the whole drag, while a bad later step costs just that point:
    // (1, 1), NaN, (3, 3) leaves 2. Finite points far off the page are kept, not cut.
    const struct {
        const char* name;
        double scale;
        QList<QPointF> drag;
        qsizetype stored; // points, or -1 for no stroke
    } cases[] = {
        {"ZeroScale", 0.0, {{1, 1}, {2, 2}}, -1},
        {"NaNScale", nan, {{1, 1}, {2, 2}}, -1},
        {"NaNStart", 1.0, {{nan, 1}, {2, 2}}, -1},
        {"NaNStepIsSkipped", 1.0, {{1, 1}, {nan, 2}, {3, 3}}, 2},
        {"OffThePage", 1.0, {{1, 1}, {-500, 9000}}, 2},
    };
    for (const auto& c : cases) {
        Document doc;
        doc.drawing.switchTool(ToolType::pen);
        doc.drag(1, c.scale, c.drag);
        const QList<StrokePtr> strokes = doc.strokes(1);
        if (c.stored < 0) {
            EXPECT_TRUE(strokes.isEmpty()) << c.name;
            // A refused drag must not leave an empty step in the history either.
            EXPECT_FALSE(doc.marker.canUndo()) << c.name;
            continue;
        }
        ASSERT_EQ(strokes.size(), 1) << c.name;
        EXPECT_EQ(strokes[0]->points.size(), c.stored) << c.name;
        // The count alone would not show that the NaN step was the one dropped.
        for (const QPointF& p : strokes[0]->points)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << c.name;
    }
}

// Each document has its own handlers: a tool switch in one tab leaves the other's drag alive,
// and closing one tab disposes only its own handlers.
TEST_F(StrokeTools, TwoTabsKeepTheirOwnHandlers) {
    Document first;
    // On the heap, so that it can be destroyed while the first document is in the middle of its
    // drag.
    auto second = std::make_unique<Document>();
    first.drawing.switchTool(ToolType::pen);
    second->drawing.switchTool(ToolType::pen);
    first.manager().handlePanStart({QPointF(1, 1)}, 1, 1.0);
    // Kept to check later that the very same handler object is still current.
    ToolHandler* firstPen = first.manager().currentHandler();
    ASSERT_TRUE(firstPen->currentStroke);

    // Leaves the pen and comes back to it; if the handlers were shared, this would drop the first
    // document's open stroke.
    second->drawing.switchTool(ToolType::marker);
    second->drawing.switchTool(ToolType::pen);
    second->drawing.dispose();
    second.reset();

    EXPECT_EQ(first.manager().currentHandler(), firstPen);
    ASSERT_TRUE(firstPen->currentStroke);
    first.manager().handlePanUpdate({QPointF(5, 5)});
    first.manager().handlePanEnd();
    ASSERT_EQ(first.strokes(1).size(), 1);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(first.strokes(1)[0]->points, (QList<QPointF>{{1, 1}, {5, 5}}));
}

// Switching tools in the middle of a drag drops the unfinished stroke; nothing is stored.
TEST_F(StrokeTools, ToolSwitchMidDragStoresNothing) {
    Document doc;
    doc.drawing.switchTool(ToolType::pen);
    doc.manager().handlePanStart({QPointF(1, 1)}, 1, 1.0);
    doc.manager().handlePanUpdate({QPointF(5, 5)});
    doc.drawing.switchTool(ToolType::marker);
    // The rest of the drag arrives after the switch without a start of its own, and must not begin
    // a marker stroke.
    doc.manager().handlePanUpdate({QPointF(9, 9)});
    doc.manager().handlePanEnd();
    EXPECT_TRUE(doc.strokes(1).isEmpty());
    EXPECT_FALSE(doc.marker.canUndo());
}

} // namespace
