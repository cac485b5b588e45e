/*
 * Drives the drawing toolbar with real clicks and key presses and checks what its buttons, its
 * menus and the models behind it show afterwards. A fixture joins a marker model, a drawing model
 * and the toolbar group, and finds the buttons by accessible name, so those names are part of what
 * is tested. The tools can be used only while the archive state is ready, so the set-up puts it
 * there before any click. The undo test at the end goes without the fixture and puts the group in
 * a window over a whole document.
 */
#include "drawing_document.h"

#include "support/file_helpers.h"
#include "ui/overlay_canvas/vm/lasso_handler.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/widgets/color_picker.h"
#include "ui/viewer/widgets/drawing_button.h"
#include "ui/viewer/widgets/drawing_tool_group.h"
#include "ui/viewer/widgets/drawing_tool_menu.h"
#include "ui/viewer/widgets/stroke_width_slider.h"
#include "ui/viewer/widgets/top_bar_button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

namespace {

class DrawingToolGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tool manager and the ready state are set before the group is built, so the toolbar
        // starts with its tools enabled. A click on a disabled button does nothing.
        drawing.initToolManager(&marker);
        drawing.setArchiveState(DrawingViewModel::ArchiveState::ready);
        group = std::make_unique<DrawingToolGroup>(&drawing, &marker);
        group->show();
    }
    // Searches the children at every depth and returns the first match. An unknown name gives
    // null, and the tests use the result directly, so a name passed here must match the widget's
    // exactly.
    QAbstractButton* button(const QString& name) const {
        for (QAbstractButton* b : group->findChildren<QAbstractButton*>())
            if (b->accessibleName() == name)
                return b;
        return nullptr;
    }
    QStringList checkedButtons() const {
        QStringList out;
        for (QAbstractButton* b : group->findChildren<QAbstractButton*>())
            if (b->isCheckable() && b->isChecked())
                out << b->accessibleName();
        return out;
    }

    // Members are destroyed in reverse order, so the group goes first, while the two models it was
    // given pointers to still exist. Keep it declared after them.
    MarkerViewModel marker;
    DrawingViewModel drawing;
    std::unique_ptr<DrawingToolGroup> group;
};

TEST_F(DrawingToolGroupTest, NamesEveryControlInOrder) {
    QStringList names;
    // Only direct children are taken, so a button nested inside another widget does not enter the
    // list.
    for (QAbstractButton* b : group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        names << b->accessibleName();
    EXPECT_EQ(names, (QStringList{"手型", "高亮", "下划线", "删除线", "钢笔", "马克笔", "形状",
                                  "橡皮擦", "套索", "文本", "撤销", "重做"}));
}

// Only the hand is shown as on at the start; each tool button then reports its selection.
TEST_F(DrawingToolGroupTest, SelectedToolsReportTheCheckedState) {
    // The rows run in sequence on one group, so each starts from the state the previous one left.
    // The hand stays on beside a chosen tool; pressing it clears both marks, and a pen pressed
    // after that is shown alone.
    const struct {
        const char* press;
        QStringList checked;
    } steps[] = {
        {nullptr, {"手型"}},
        {"钢笔", {"手型", "钢笔"}},
        {"马克笔", {"手型", "马克笔"}},
        {"形状", {"手型", "形状"}},
        {"橡皮擦", {"手型", "橡皮擦"}},
        {"套索", {"手型", "套索"}},
        {"文本", {"手型", "文本"}},
        {"手型", {}},
        {"钢笔", {"钢笔"}},
    };
    for (const auto& step : steps) {
        if (step.press)
            button(QString::fromUtf8(step.press))->click();
        QStringList checked = checkedButtons();
        // The order of the buttons is not tested here, so both sides are sorted before they are
        // compared.
        checked.sort();
        QStringList expected = step.checked;
        expected.sort();
        EXPECT_EQ(checked, expected) << (step.press ? step.press : "start");
    }
}

// Pressing a selected tool opens its menu instead of switching; with the initial settings the
// captions read as below, and the sliders are named by their caption alone.
TEST_F(DrawingToolGroupTest, MenusShowTheSettingsAndNameTheirControls) {
    // Opacity is kept as a fraction and shown as a percentage: 0.5 reads 50% and 0.3 reads 30%.
    // Widths show one decimal, so 2 reads 2.0.
    const struct {
        const char* button;
        ToolType tool;
        QStringList captions;
    } cases[] = {
        {"钢笔", ToolType::pen, {"笔画粗细: 2.0"}},
        {"马克笔", ToolType::marker, {"马克笔粗细: 4.0", "透明度: 50%"}},
        {"形状", ToolType::shape, {"边框粗细: 2.0", "填充透明度: 30%"}},
        {"橡皮擦", ToolType::eraser, {"橡皮大小: 10.0"}},
    };
    for (const auto& c : cases) {
        QAbstractButton* b = button(QString::fromUtf8(c.button));
        // The first click selects the tool and the second, finding it selected, opens the menu.
        b->click();
        b->click();
        DrawingToolMenu* menu = group->menu(c.tool);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << c.button;
        QStringList captions, names;
        for (StrokeWidthSlider* s : menu->sliders()) {
            captions << s->captionText();
            names << s->slider()->accessibleName();
        }
        EXPECT_EQ(captions, c.captions) << c.button;
        // The expected name is cut from the caption at its first space: "笔画粗细: 2.0" gives "笔画粗细:",
        // which matches the slider's name with a colon added.
        for (qsizetype i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i] + ": ", c.captions[i].section(' ', 0, 0) + ' ') << c.button;
        // Escape closes the menu.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : menu,
                        Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible()) << c.button;
    }
}

TEST_F(DrawingToolGroupTest, MenuControlsChangeTheSettingsByKeyboard) {
    button(QStringLiteral("马克笔"))->click();
    button(QStringLiteral("马克笔"))->click();
    DrawingToolMenu* menu = group->menu(ToolType::marker);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QSlider* width = menu->sliders()[0]->slider();
    // The menu takes the focus when it opens, on its first control.
    EXPECT_EQ(menu->focusWidget(), width);
    // One arrow key is one slider step: 0.5 for the width, so 4.0 becomes 4.5, and 0.1 for the
    // opacity below, so 0.5 becomes 0.4. Tenths are not exact in binary, hence the tolerant
    // comparison there.
    QTest::keyClick(width, Qt::Key_Right);
    EXPECT_EQ(drawing.markerWidth(), 4.5);
    QTest::keyClick(menu->sliders()[1]->slider(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(drawing.markerOpacity(), 0.4);
    EXPECT_EQ(menu->sliders()[1]->captionText(), QStringLiteral("透明度: 40%"));

    QStringList swatches;
    ColorSwatch* red = nullptr;
    for (ColorSwatch* s : menu->findChildren<ColorSwatch*>()) {
        swatches << s->accessibleName();
        if (s->accessibleName() == QStringLiteral("红色"))
            red = s;
    }
    EXPECT_EQ(swatches, (QStringList{"黄色", "橙色", "红色", "粉色", "绿色", "蓝色", "紫色", "棕色",
                                     "灰色", "黑色"}));
    ASSERT_TRUE(red);
    red->setFocus();
    QTest::keyClick(red, Qt::Key_Return);
    EXPECT_EQ(drawing.markerColor(), 0xFFF44336u);
    menu->close();

    button(QStringLiteral("形状"))->click();
    button(QStringLiteral("形状"))->click();
    QStringList shapes;
    for (ShapeButton* s : group->menu(ToolType::shape)->findChildren<ShapeButton*>()) {
        shapes << s->accessibleName();
        // Comparing the two booleans tests both directions: the rectangle button is checked and
        // the others are not.
        EXPECT_EQ(s->isChecked(), s->shapeType() == ShapeType::rectangle);
    }
    EXPECT_EQ(shapes, (QStringList{"矩形", "圆形", "直线", "箭头", "三角形", "星形"}));
    // Index 5 is the star in the order checked just above.
    group->menu(ToolType::shape)->findChildren<ShapeButton*>()[5]->click();
    EXPECT_EQ(drawing.shapeType(), ShapeType::star);
    EXPECT_EQ(drawing.currentTool(), ToolType::shape);
}

TEST_F(DrawingToolGroupTest, ToolsWaitForTheArchive) {
    // Loading and failed both disable the tools and differ only in the notice. Ready comes last,
    // so it also shows that the tools come back and the notice goes away.
    const struct {
        DrawingViewModel::ArchiveState state;
        bool enabled;
        bool notice;
    } cases[] = {
        {DrawingViewModel::ArchiveState::loading, false, false},
        {DrawingViewModel::ArchiveState::failed, false, true},
        {DrawingViewModel::ArchiveState::ready, true, false},
    };
    for (const auto& c : cases) {
        drawing.setArchiveState(c.state);
        for (const char* name : {"钢笔", "马克笔", "形状", "橡皮擦", "套索", "文本"})
            EXPECT_EQ(button(QString::fromUtf8(name))->isEnabled(), c.enabled) << name;
        EXPECT_TRUE(button(QStringLiteral("撤销"))->isEnabled());
        // A label counts as visible only if its parents are shown too, so one inside a closed menu
        // does not pass for the notice.
        bool shown = false;
        for (QLabel* label : group->findChildren<QLabel*>())
            shown = shown || label->isVisible();
        EXPECT_EQ(shown, c.notice);
    }
}

// The toolbar's undo and redo take back and replay a lasso move as one step. (Their keys are
// the reader's, tested with the reader.)
TEST(DrawingToolUndo, UndoAndRedoActOnALassoMove) {
    file_helpers::freshDocumentsDir();
    drawing_test::Document doc;
    doc.drawing.setArchiveState(DrawingViewModel::ArchiveState::ready);
    QWidget window;
    // The window owns the group and is declared after the document, so both are gone before the
    // models the group points to.
    auto* group = new DrawingToolGroup(&doc.drawing, &doc.marker, &window);
    window.show();

    // The first drag encloses the stroke and selects it. The second starts inside the frame, away
    // from its corners, and moves the stroke by (10, 20), so (100, 100) becomes (110, 120).
    const StrokePtr a = doc.add(1, {{100, 100}, {200, 200}});
    doc.drawing.switchTool(ToolType::lasso);
    doc.drag(1, 1.0, {{90, 90}, {210, 90}, {210, 210}, {90, 210}, {90, 90}});
    doc.drag(1, 1.0, {{150, 150}, {160, 170}});
    const QList<QPointF> moved{{110, 120}, {210, 220}};
    ASSERT_EQ(a->points, moved);

    // Clicking returns from the lambda, so the failure line is reached only when no button has the
    // name.
    const auto press = [group](const char* name) {
        for (auto* button : group->findChildren<QAbstractButton*>())
            if (button->accessibleName() == QString::fromUtf8(name))
                return button->click();
        ADD_FAILURE() << name;
    };
    press("撤销");
    EXPECT_EQ(a->points, (QList<QPointF>{{100, 100}, {200, 200}}));
    // The stroke is still on the page: the undo took back the move, not the addition before it.
    EXPECT_EQ(doc.strokes(1), QList<StrokePtr>{a});
    press("重做");
    EXPECT_EQ(a->points, moved);
    // The two entries are the addition and the move, which the redo has put back on the stack.
    EXPECT_EQ(doc.marker.history().undoStack.size(), 2);
}

} // namespace
