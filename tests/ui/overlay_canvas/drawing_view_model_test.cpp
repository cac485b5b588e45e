/*
 * Checks the drawing view model without any widgets: the current tool, the drawing and hand modes,
 * and the handler the tool manager holds after a series of button presses. Small helpers make the
 * calls of the toolbar buttons, and a table of cases feeds them to one parameterised test, with
 * fresh models for each case. The other tests cover the initial settings, the icons, when input is
 * taken, and the manager being created once. A new model has no manager, so a test that looks at
 * handlers must call initToolManager first.
 */
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

namespace {

// Drawing and hand are separate flags, not opposites: both are on after a tool is pressed from the
// start, and both are off after the hand is then pressed.
struct ToolState {
    ToolType tool;
    bool drawing;
    bool hand;
};

// What the toolbar buttons do to the model (the widgets call exactly these).
void pressHand(DrawingViewModel& vm) {
    // The hand flag is toggled, while drawing is switched off whichever way the toggle goes. After
    // the three calls the current tool is the pen, even if the marker was chosen before, as
    // HandButtonAfterMarker expects.
    vm.setHandMode(!vm.isHandMode());
    vm.setDrawingMode(false);
    vm.setEraserMode();
}
void pressTool(DrawingViewModel& vm, ToolType tool) {
    // Both conditions are needed. After a hand press the current tool can already be the pen while
    // drawing is off; comparing the tool alone would skip the switch and leave drawing off.
    const bool selected = vm.isDrawingMode() && vm.currentTool() == tool;
    if (!selected)
        vm.switchTool(tool);
}
void pressEraser(DrawingViewModel& vm) {
    // Only the tool is compared here, not the drawing mode. This still works after a hand press,
    // because the current tool has then gone back to the pen and the eraser is switched to again.
    if (vm.currentTool() != ToolType::eraser)
        vm.switchTool(ToolType::eraser);
}
void pressLasso(DrawingViewModel& vm) {
    vm.switchTool(ToolType::lasso);
    vm.setDrawingMode(true);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The handler's tool is listed apart from the expected tool because the two can
// differ.
struct StateCase {
    const char* name;
    std::function<void(DrawingViewModel&)> steps;
    ToolState expected;
    // The tool the manager's handler is for afterwards.
    ToolType handler;
};

const StateCase kStateCases[] = {
    {"Start", [](DrawingViewModel&) {}, {ToolType::pen, false, true}, ToolType::pen},
    {"PenButton",
     [](DrawingViewModel& vm) { pressTool(vm, ToolType::pen); },
     {ToolType::pen, true, true},
     ToolType::pen},
    {"MarkerButton",
     [](DrawingViewModel& vm) { pressTool(vm, ToolType::marker); },
     {ToolType::marker, true, true},
     ToolType::marker},
    {"ShapeButton",
     [](DrawingViewModel& vm) { pressTool(vm, ToolType::shape); },
     {ToolType::shape, true, true},
     ToolType::shape},
    {"EraserButton", pressEraser, {ToolType::eraser, true, true}, ToolType::eraser},
    {"LassoButton", pressLasso, {ToolType::lasso, true, true}, ToolType::lasso},
    {"TextButton",
     [](DrawingViewModel& vm) { vm.switchTool(ToolType::text); },
     {ToolType::text, true, true},
     ToolType::text},
    {"HandButtonAfterMarker",
     [](DrawingViewModel& vm) {
         pressTool(vm, ToolType::marker);
         pressHand(vm);
     },
     // The manager is not told: its handler stays the marker's.
     {ToolType::pen, false, false},
     ToolType::marker},
    {"HandTwice",
     [](DrawingViewModel& vm) {
         // Hand mode starts on, so the first press turns it off and the second turns it on again.
         pressHand(vm);
         pressHand(vm);
     },
     {ToolType::pen, false, true},
     ToolType::pen},
    {"HandThenPenSelectsThePenAgain",
     [](DrawingViewModel& vm) {
         // One hand press turns the hand off, and choosing the pen again brings back drawing but
         // not the hand.
         pressTool(vm, ToolType::pen);
         pressHand(vm);
         pressTool(vm, ToolType::pen);
     },
     {ToolType::pen, true, false},
     ToolType::pen},
    {"EraserAfterHandSelectsTheEraserAgain",
     [](DrawingViewModel& vm) {
         pressEraser(vm);
         pressHand(vm);
         pressEraser(vm);
     },
     {ToolType::eraser, true, false},
     ToolType::eraser},
    {"ShapeFromTheMenu",
     [](DrawingViewModel& vm) {
         // Picking a shape kind makes shape the current tool, but the manager's handler stays the
         // pen's, so the two expected tools differ.
         pressTool(vm, ToolType::pen);
         vm.setShapeType(ShapeType::star);
     },
     {ToolType::shape, true, true},
     ToolType::pen},
    {"ImageToolIsRefusedAndNothingChanges",
     [](DrawingViewModel& vm) {
         pressTool(vm, ToolType::marker);
         vm.switchTool(ToolType::image);
     },
     {ToolType::marker, true, true},
     ToolType::marker},
};

class DrawingToolState : public ::testing::TestWithParam<StateCase> {};

TEST_P(DrawingToolState, FollowsTheButtons) {
    MarkerViewModel marker;
    DrawingViewModel vm;
    vm.initToolManager(&marker);
    // The spy is made after the manager is set up, so only signals from the case's own steps are
    // counted.
    QSignalSpy changed(&vm, &DrawingViewModel::changed);
    GetParam().steps(vm);
    EXPECT_EQ(vm.currentTool(), GetParam().expected.tool);
    EXPECT_EQ(vm.isDrawingMode(), GetParam().expected.drawing);
    EXPECT_EQ(vm.isHandMode(), GetParam().expected.hand);
    ASSERT_TRUE(vm.toolManager());
    EXPECT_EQ(vm.toolManager()->currentHandler()->toolType(), GetParam().handler);
    // The Start case takes no steps, so nothing is required of the signal there.
    if (std::string(GetParam().name) != "Start") {
        EXPECT_GT(changed.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Toolbar, DrawingToolState, ::testing::ValuesIn(kStateCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DrawingViewModel, StartsWithTheInitialSettings) {
    DrawingViewModel vm;
    EXPECT_FALSE(vm.toolManager());
    EXPECT_FALSE(vm.isDrawingMode());
    EXPECT_EQ(vm.eraserSize(), 10);
    EXPECT_EQ(vm.shapeType(), ShapeType::rectangle);
    EXPECT_EQ(vm.currentTool(), ToolType::pen);
    EXPECT_EQ(vm.markerColor(), 0xFFFFEB3Bu);
    // The toolbar's menu captions are derived from these values: opacity 0.5 reads 50% there and
    // marker width 4 reads 4.0.
    EXPECT_EQ(vm.markerOpacity(), 0.5);
    EXPECT_EQ(vm.penColor(), 0xFF2196F3u);
    EXPECT_EQ(vm.penWidth(), 2);
    EXPECT_EQ(vm.markerWidth(), 4);
    EXPECT_EQ(vm.shapeColor(), 0xFF2196F3u);
    EXPECT_EQ(vm.shapeWidth(), 2);
    EXPECT_EQ(vm.shapeFillColor(), 0xFF2196F3u);
    EXPECT_EQ(vm.shapeFillOpacity(), 0.3);
    EXPECT_TRUE(vm.isHandMode());
    EXPECT_EQ(vm.archiveState(), DrawingViewModel::ArchiveState::loading);
}

TEST(DrawingViewModel, GetIconFollowsTheToolAndTheShapeKind) {
    DrawingViewModel vm;
    EXPECT_EQ(vm.getIcon(ToolType::pen), DrawingIcon::pen);
    EXPECT_EQ(vm.getIcon(ToolType::marker), DrawingIcon::marker);
    // These tools share the pen's icon.
    for (ToolType other : {ToolType::text, ToolType::image, ToolType::lasso, ToolType::eraser})
        EXPECT_EQ(vm.getIcon(other), DrawingIcon::pen);
    const std::pair<ShapeType, DrawingIcon> shapes[] = {
        {ShapeType::line, DrawingIcon::line},
        {ShapeType::rectangle, DrawingIcon::rectangle},
        {ShapeType::circle, DrawingIcon::circle},
        {ShapeType::arrow, DrawingIcon::arrow},
        {ShapeType::triangle, DrawingIcon::triangle},
        {ShapeType::star, DrawingIcon::star},
    };
    for (const auto& [shape, icon] : shapes) {
        // The shape tool's icon depends on the kind set in the model, so the kind is set before
        // each query.
        vm.setShapeType(shape);
        EXPECT_EQ(vm.getIcon(ToolType::shape), icon);
    }
}

TEST(DrawingViewModel, TakesInputOnlyInDrawingModeWithTheArchiveLoaded) {
    DrawingViewModel vm;
    // Choosing the pen turns drawing on, so the refusal that follows comes from the archive, which
    // is still loading.
    vm.switchTool(ToolType::pen);
    EXPECT_FALSE(vm.acceptsInput());
    vm.setArchiveState(DrawingViewModel::ArchiveState::ready);
    EXPECT_TRUE(vm.acceptsInput());
    vm.setHandMode(true);
    EXPECT_FALSE(vm.acceptsInput());
    // Choosing a tool turns drawing on again. Without this the last check would pass because of
    // the hand and prove nothing about the failed archive.
    vm.switchTool(ToolType::marker);
    vm.setArchiveState(DrawingViewModel::ArchiveState::failed);
    EXPECT_FALSE(vm.acceptsInput());
}

// A document has one manager: a second set-up (a page overlay coming into view did this once)
// must not replace it and drop the stroke under way.
TEST(DrawingViewModel, KeepsItsFirstToolManager) {
    MarkerViewModel marker;
    DrawingViewModel vm;
    vm.initToolManager(&marker);
    ToolManager* first = vm.toolManager();
    vm.switchTool(ToolType::pen);
    // The stroke is started and left without an end, so that there is work under way when the
    // second set-up comes.
    first->handlePanStart({QPointF(10, 10)}, 3, 1.0);
    ASSERT_TRUE(first->currentHandler()->currentStroke);
    vm.initToolManager(&marker);
    // The same pointer shows the manager was not replaced; the open stroke shows it was not reset
    // either.
    EXPECT_EQ(vm.toolManager(), first);
    EXPECT_TRUE(first->currentHandler()->currentStroke);
}

} // namespace
