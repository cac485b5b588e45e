/*
 * Runs the same scenario for three marker kinds: it clicks the button, works the menu that opens
 * with real key and mouse events, and reads the result back from the view model. The view model is
 * the shared state, written through the menu's controls and read by the checks, while the button's
 * repainted face shows that a change also travels back. The steps build on each other, since one
 * menu stays open from the first click until Escape.
 */
#include "ui/viewer/widgets/markup_button.h"

#include "ui/overlay_marker/loaded_marker_model.h"
#include "ui/overlay_marker/marker_view_model.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {

struct MenuCase {
    MarkerType kind;
    const char* name;
    bool hasWidth;
    bool hasStyles;
};

class MarkupButtonTest : public testing::TestWithParam<MenuCase> {
protected:
    void SetUp() override {
        vm = loadedMarkerModel(QStringLiteral("11112222333344445555666677778888"));
    }

    // Finds controls by accessible name, so the lookup also checks what assistive tools are given.
    // Null is a valid answer: the test uses it to prove that a row is missing from a kind's menu.
    template <typename T> T* named(QWidget* in, const QString& name) {
        for (T* w : in->findChildren<T*>())
            if (w->accessibleName() == name)
                return w;
        return nullptr;
    }

    std::unique_ptr<MarkerViewModel> vm;
};

} // namespace

// Each kind's menu: the width row for underline and strikethrough, the styles for underline,
// the palette for all; every change reaches the settings at once.
TEST_P(MarkupButtonTest, MenuSetsTheKindsSettings) {
    const MenuCase& c = GetParam();
    QWidget bar;
    auto* button = new MarkupButton(c.kind, vm.get(), &bar);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(button->accessibleName(), QString::fromUtf8(c.name));
    EXPECT_TRUE(button->toolTip().isEmpty());

    QTest::mouseClick(button, Qt::LeftButton);
    // The guarded pointer turns null if closing deletes the menu, which lets the last check accept
    // either a deleted or a hidden menu.
    QPointer<MarkupMenu> menu = button->markupMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_GE(menu->y(), button->mapToGlobal(QPoint(0, button->height())).y());

    auto* slider = named<QSlider>(menu, QStringLiteral("线条粗细"));
    EXPECT_EQ(bool(slider), c.hasWidth);
    if (slider) {
        auto* caption = menu->findChild<QLabel*>();
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->text(), QStringLiteral("线条粗细: 0.8"));
        slider->setFocus();
        // One step from 0.8 is expected to give 1.5, not 0.8 + 0.5 = 1.3.
        QTest::keyClick(slider, Qt::Key_Right);
        // Onto the 0.5 grid.
        EXPECT_DOUBLE_EQ(vm->getMarkupWidth(c.kind), 1.5);
        EXPECT_EQ(caption->text(), QStringLiteral("线条粗细: 1.5"));
        QTest::keyClick(slider, Qt::Key_End);
        EXPECT_DOUBLE_EQ(vm->getMarkupWidth(c.kind), 5.0);
    }

    for (const char* style : {"Solid", "Dashed", "Dotted", "Wavy"})
        EXPECT_EQ(bool(named<QToolButton>(menu, QString::fromUtf8(style))), c.hasStyles) << style;
    if (c.hasStyles) {
        auto* wavy = named<QToolButton>(menu, QStringLiteral("Wavy"));
        EXPECT_EQ(wavy->toolTip(), QStringLiteral("Wavy"));
        QTest::mouseClick(wavy, Qt::LeftButton);
        EXPECT_EQ(vm->underline().style, UnderlineStyle::wavy);
        EXPECT_TRUE(wavy->isChecked());
        EXPECT_FALSE(named<QToolButton>(menu, QStringLiteral("Solid"))->isChecked());
    }

    const QStringList colours{"黄色", "橙色", "红色", "粉色", "绿色",
                              "蓝色", "紫色", "棕色", "灰色", "黑色"};
    for (const QString& colour : colours)
        EXPECT_TRUE(named<QAbstractButton>(menu, colour)) << colour.toStdString();
    // Created after the width and style changes, so the count of 1 below belongs to the colour
    // click alone.
    QSignalSpy changed(vm.get(), &MarkerViewModel::changed);
    QTest::mouseClick(named<QAbstractButton>(menu, QStringLiteral("紫色")), Qt::LeftButton);
    EXPECT_EQ(vm->markupColor(c.kind), 0xFF9C27B0u);
    EXPECT_EQ(changed.size(), 1); // the button's face follows
    EXPECT_TRUE(menu->isVisible());
    // The face is drawn in the new colour.
    const QImage face = button->grab().toImage();
    bool purple = false;
    // Looks for one exact match and stops there; blended edge pixels would not match, so the face
    // needs at least one pixel of the pure colour.
    for (int y = 0; y < face.height() && !purple; ++y)
        for (int x = 0; x < face.width() && !purple; ++x)
            purple = face.pixelColor(x, y) == QColor(0xFF9C27B0u);
    EXPECT_TRUE(purple);

    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(!menu || !menu->isVisible());
}

// The lambda supplies ASCII test names because GoogleTest accepts only letters, digits and
// underscores there, which rules out the Chinese labels.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupButtonTest,
    testing::Values(MenuCase{MarkerType::highlight, "高亮", false, false},
                    MenuCase{MarkerType::underline, "下划线", true, true},
                    MenuCase{MarkerType::strikethrough, "删除线", true, false}),
    [](const auto& test) {
        return std::string(test.param.kind == MarkerType::highlight   ? "highlight"
                           : test.param.kind == MarkerType::underline ? "underline"
                                                                      : "strikethrough");
    });
