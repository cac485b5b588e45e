/*
 * Drives a real settings screen through clicks, keys and scroll bar moves, then checks what it
 * shows, what its options hold and what reaches the preferences. The tests for scrolling, zoom,
 * switches, shortcuts and names build a screen directly on the stack. The tests for saving and
 * restoring open it as a tab of the shared tabbed view instead, because leaving the tab is what
 * raises the question about unsaved changes. There each round runs open, change, optionally save,
 * close, and the next open shows what was kept.
 */
#include "data/shortcut_bindings.h"
#include "ui/common/app_theme.h"
#include "ui/common/short_message.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/settings/section_list.h"
#include "ui/settings/section_title.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/shortcut_list.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "utils/preferences.h"

#include "support/settings_test_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <functional>

namespace {

// The order matters: inOrder() uses the index as a section's rank, and the first entry is the one
// selected at the top. These are the names in the section list; the titles in the content can
// differ, as "快捷键" and "快捷键设置" do.
const QStringList kSections = {"常规", "阅读", "批注", "性能", "快捷键", "AI 助手"};

// The fixed size makes the scroll range repeatable, and waiting for exposure means the layout is
// done before any offset is measured. A failed assertion leaves only this helper, so the calling
// test carries on.
void showScreen(QWidget* screen) {
    screen->resize(1100, 700);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
}

QScrollBar* scrollBar(SettingsScreen& screen) {
    return screen.content()->verticalScrollBar();
}

// Where a section's title sits in the scrolling content.
int titleOffset(SettingsScreen& screen, const QString& title) {
    auto* key = WidgetDriver::find<SectionTitle>(&screen, title);
    EXPECT_NE(key, nullptr) << title.toStdString();
    // Mapping to the scrolled widget rather than the viewport gives an offset that doesn't change
    // with the scroll position, so it compares directly with scroll bar values. A missing title
    // has already failed the test above; the 0 only avoids a null dereference.
    return key ? key->mapTo(screen.content()->widget(), QPoint()).y() : 0;
}

// The selections the screen makes while its content scrolls, each change once.
QStringList recordSelections(SettingsScreen& screen, const std::function<void()>& scroll) {
    QStringList seen;
    // The selection at the start counts as already seen, so it is recorded only if the screen
    // leaves it and comes back.
    QString last = screen.selectedSection();
    // Sampling happens only when the bar moves. A selection made by a click before any movement is
    // therefore recorded only if it still stands at the first scroll step.
    const auto connection = QObject::connect(scrollBar(screen), &QScrollBar::valueChanged, [&] {
        if (screen.selectedSection() != last)
            seen << (last = screen.selectedSection());
    });
    scroll();
    // The lambda refers to locals of this function, so it must be disconnected before they go out
    // of scope; the bar outlives them and keeps scrolling in later steps.
    QObject::disconnect(connection);
    return seen;
}

// Takes a copy and ranks it by position in kSections. Neighbours in a recording always differ, so
// a recording equal to its sorted copy moved in one direction and never returned to a section.
QStringList inOrder(QStringList sections, bool upwards) {
    std::sort(sections.begin(), sections.end(), [&](const QString& a, const QString& b) {
        return upwards ? kSections.indexOf(a) > kSections.indexOf(b)
                       : kSections.indexOf(a) < kSections.indexOf(b);
    });
    return sections;
}

TEST(SettingsScreenTest, SectionListScrollsToASectionAndFollowsTheScrolling) {
    SettingsScreen screen;
    showScreen(&screen);
    EXPECT_EQ(screen.selectedSection(), "常规");
    QScrollBar* bar = scrollBar(screen);
    // The bar cannot go past its maximum, so a title near the end may stop below the top of the
    // view. Without the cap, the wait for the target would then time out.
    const int target = std::min(titleOffset(screen, "快捷键设置"), bar->maximum());
    ASSERT_GT(target, 0);

    const QStringList down = recordSelections(screen, [&] {
        WidgetDriver::click(screen.sectionList()->entry("快捷键"));
        // The click selects at once; the content then glides there rather than jumping.
        EXPECT_EQ(screen.selectedSection(), "快捷键");
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == target; }, 5000));
    });
    EXPECT_EQ(screen.selectedSection(), "快捷键");
    EXPECT_TRUE(screen.sectionList()->entry("快捷键")->isChecked());
    // On the way the selection followed the titles as they passed, top to bottom.
    ASSERT_FALSE(down.isEmpty());
    // This also catches the clicked section showing up too early: a recording of 快捷键, 阅读, 快捷键
    // would differ from its sorted copy 阅读, 快捷键, 快捷键.
    EXPECT_EQ(down, inOrder(down, false));
    EXPECT_EQ(down.last(), "快捷键");

    // Scrolling back a wheel step at a time passes every section on the way to the top.
    const QStringList up = recordSelections(screen, [&] {
        while (bar->value() > 0)
            bar->setValue(bar->value() - 40);
    });
    // 快捷键 is absent because the recording starts on it. The bar clamps at 0, so the last step may
    // be shorter than 40 and the loop still ends.
    EXPECT_EQ(up, QStringList({"性能", "批注", "阅读", "常规"}));
    EXPECT_TRUE(screen.sectionList()->entry("常规")->isChecked());
    for (const QString& other : kSections.mid(1))
        EXPECT_FALSE(screen.sectionList()->entry(other)->isChecked()) << other.toStdString();
}

TEST(SettingsScreenTest, ASectionIsReachedWhenItsTitleIsWithin100OfTheTop) {
    SettingsScreen screen;
    showScreen(&screen);
    const int reading = titleOffset(screen, "阅读设置");
    struct Step {
        int titleTop; // the title's distance from the top of the content area
        QString expected;
    };
    // The boundary is inclusive: 100 pixels below the top selects 阅读, 101 does not. Repeating 101
    // at the end checks that the same limit holds when scrolling back up, with no memory of the
    // section just left.
    const Step steps[] = {{101, "常规"}, {100, "阅读"}, {0, "阅读"}, {101, "常规"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.titleTop);
        scrollBar(screen)->setValue(reading - step.titleTop);
        EXPECT_EQ(screen.selectedSection(), step.expected);
    }
}

TEST(SettingsScreenTest, ZoomShowsAWholePercentInStepsOfTen) {
    SettingsScreen screen;
    showScreen(&screen);
    QSlider* slider = screen.zoomSlider();
    WidgetDriver::reveal(slider);
    slider->setFocus();
    // The steps build on each other, each starting from the value the one before left, so they
    // can't be reordered freely.
    struct Step {
        std::function<void()> act;
        int value;
    };
    const Step steps[] = {
        {[] {}, 100},
        {[&] { QTest::keyClick(slider, Qt::Key_Home); }, 50},
        {[&] {
             // Ten presses from the minimum give 50 + 10 * 10 = 150, which fixes the keyboard step
             // at 10.
             for (int i = 0; i < 10; ++i)
                 QTest::keyClick(slider, Qt::Key_Right);
         },
         150},
        {[&] { QTest::keyClick(slider, Qt::Key_End); }, 200},
        {[&] { QTest::keyClick(slider, Qt::Key_Left); }, 190},
        // A dragged handle can land between steps; it settles on the nearest one.
        {[&] { slider->setValue(147); }, 150},
        {[&] { slider->setValue(52); }, 50},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(screen.options().zoomLevel, step.value);
        EXPECT_EQ(screen.zoomValueLabel()->text(), QString::number(step.value) + "%");
    }
}

// Finds the box among the visible top-level windows, which works only because the click that
// raised it has returned with the box still open. A box run with exec() would hold the test inside
// that click.
QMessageBox* openQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Matches the exact button text. Reaching FAIL means a box was open but offered no such button; no
// box at all stops at the assertion before.
void answer(const QString& button) {
    QMessageBox* box = openQuestion();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons())
        if (b->text() == button)
            return b->click();
    FAIL() << "no button " << button.toStdString();
}

// Pairs open() with close() so a test can go through several screens in turn. The tab is looked up
// by its label, so one screen must be closed before the next is opened.
class SettingsKeptTest : public SettingsTestFixture {
protected:
    // Opens the settings tab as the home screen does.
    SettingsScreen* open() {
        auto* workspace = NewTabbedViewController::_instance();
        workspace->addTab([] { return new SettingsScreen; }, kLabel);
        auto* screen = qobject_cast<SettingsScreen*>(
            workspace->controller()->tabs()[workspace->controller()->indexOf(kLabel)].content);
        // Null when the tab holds some other widget. An ASSERT can't be used in a function that
        // returns a value, so callers check the pointer themselves.
        if (screen)
            showScreen(screen);
        return screen;
    }
    // Leaves the tab (answering the question about unsaved changes with `answerWith` when
    // given) and closes it.
    void close(QPointer<SettingsScreen>& screen, const QString& answerWith = {}) {
        auto* workspace = NewTabbedViewController::_instance();
        // Selecting another tab is what leaves the settings and raises the question, so the answer
        // has to come between this call and closeTab().
        workspace->selectTab(0);
        if (!answerWith.isEmpty())
            answer(answerWith);
        ASSERT_TRUE(workspace->closeTab(workspace->controller()->indexOf(kLabel)));
        // Deferred deletions have to run first; the QPointer turns null only once the screen is
        // really destroyed, which proves that the next open() builds a new one.
        WidgetDriver::flushDeletes();
        EXPECT_TRUE(screen.isNull());
    }
    const QString kLabel = "设置";
};

// One button to click, found by name, and a test of the options that tells whether its choice took
// effect.
struct Control {
    QString name;
    std::function<bool(const AppSettings&)> changed;
};

// Each row must pick something other than the default, since the test expects `changed` to be
// false before the click and true after it.
const QList<Control> kControls = {
    {"English", [](auto& o) { return o.language == "English"; }},
    {"深色", [](auto& o) { return o.theme == "深色"; }},
    {"显示打开文件对话框", [](auto& o) { return o.startupAction == "显示打开文件对话框"; }},
    {"连续", [](auto& o) { return o.readingMode == "连续"; }},
    {"无动画", [](auto& o) { return o.pageTurnAnimation == "无动画"; }},
    {"5页", [](auto& o) { return o.preloadPages == 5; }},
    {"#42A5F5", [](auto& o) { return o.annotationColor == QColor(0x42A5F5); }},
};

TEST_F(SettingsKeptTest, SavedChoicesAreShownAgainAndUnsavedOnesAreDropped) {
    QPointer<SettingsScreen> screen = open();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen->options(), AppSettings());
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name.toStdString());
        auto* control = WidgetDriver::find<QAbstractButton>(screen, c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(c.changed(screen->options()));
        WidgetDriver::click(control);
        EXPECT_TRUE(c.changed(screen->options()));
    }
    EXPECT_TRUE(WidgetDriver::find<QAbstractButton>(screen, "#42A5F5")->isChecked());
    EXPECT_FALSE(WidgetDriver::find<QAbstractButton>(screen, "#FFA726")->isChecked());
    // The slider is not a button, so it is set apart from the table in both rounds.
    screen->zoomSlider()->setValue(180);

    // Closed without saving: the next screen shows the defaults.
    close(screen, "放弃");
    screen = open();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen->options(), AppSettings());
    // Discarding must write nothing at all, not even the default values.
    EXPECT_TRUE(openPreferences()->childGroups().isEmpty());

    for (const Control& c : kControls)
        WidgetDriver::click(WidgetDriver::find<QAbstractButton>(screen, c.name));
    screen->zoomSlider()->setValue(180);
    WidgetDriver::click(WidgetDriver::find<QPushButton>(screen, "保存设置"));
    auto* message = screen->window()->findChild<ShortMessage*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "设置已保存");

    // No answer is given here, because saving has left no unsaved changes to ask about.
    close(screen);
    screen = open();
    ASSERT_FALSE(screen.isNull());
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(c.changed(screen->options()));
        EXPECT_TRUE(WidgetDriver::find<QAbstractButton>(screen, c.name)->isChecked());
    }
    EXPECT_EQ(screen->options().zoomLevel, 180);
    EXPECT_EQ(screen->zoomSlider()->value(), 180);
    EXPECT_EQ(screen->zoomValueLabel()->text(), "180%");
    EXPECT_FALSE(WidgetDriver::find<QAbstractButton>(screen, "#FFA726")->isChecked());
}

TEST(SettingsScreenTest, UpdateAndUsageSwitchesAreOffAndSayWhy) {
    SettingsScreen screen;
    // Each reason has to appear twice: as the switch's accessible description and in exactly one
    // visible label.
    const QList<std::pair<QString, QString>> switches = {
        {"自动检查更新", "此版本不联网检查更新"}, {"匿名使用数据收集", "本程序不收集任何使用数据"}};
    for (const auto& [name, note] : switches) {
        SCOPED_TRACE(name.toStdString());
        auto* toggle = WidgetDriver::find<QAbstractButton>(&screen, name);
        ASSERT_NE(toggle, nullptr);
        EXPECT_FALSE(toggle->isChecked());
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_EQ(toggle->accessibleDescription(), note);
        EXPECT_EQ(WidgetDriver::findAll<QLabel>(&screen, note).size(), 1);
    }
}

TEST_F(SettingsKeptTest, RestoringDefaultsAsksFirst) {
    AppSettings stored;
    stored.theme = "深色";
    stored.readingMode = "双页";
    stored.zoomLevel = 70;
    stored.preloadPages = 1;
    stored.annotationColor = QColor(0x78909C);
    // Saved before the screen opens, so that the screen starts from these values and the test can
    // tell restored defaults from untouched ones.
    ASSERT_EQ(stored.save(), std::nullopt);
    QPointer<SettingsScreen> screen = open();
    ASSERT_FALSE(screen.isNull());
    ASSERT_EQ(screen->options(), stored);

    auto* restore = WidgetDriver::find<QPushButton>(screen, "恢复默认设置");
    WidgetDriver::click(restore);
    answer("取消");
    WidgetDriver::flushDeletes();
    // Cancelling leaves every option as it was, and the same button must raise the question a
    // second time.
    EXPECT_EQ(screen->options(), stored);

    WidgetDriver::click(restore);
    answer("恢复");
    WidgetDriver::flushDeletes();
    EXPECT_EQ(screen->options(), AppSettings());
    for (const QString& name :
         QStringList{"中文", "浅色", "打开主页", "单页", "滑动", "3页", "#FFA726"})
        EXPECT_TRUE(WidgetDriver::find<QAbstractButton>(screen, name)->isChecked())
            << name.toStdString();
    // These four were selected by the stored settings. Checking them as well shows that the
    // buttons were really switched over, not just that the options were reset.
    for (const QString& name : QStringList{"深色", "双页", "1页", "#78909C"})
        EXPECT_FALSE(WidgetDriver::find<QAbstractButton>(screen, name)->isChecked())
            << name.toStdString();
    EXPECT_EQ(screen->zoomValueLabel()->text(), "100%");
    // The store keeps the old choices until the user saves.
    EXPECT_EQ(AppSettings::load(), stored);
}

TEST(SettingsScreenTest, ShortcutsShowTheProgramsBindingsAsCaps) {
    // The counts below hold for the built-in bindings, so leftover preferences are cleared before
    // the screen is built.
    openPreferences()->clear();
    SettingsScreen screen;
    auto* list = screen.findChild<ShortcutList*>();
    ASSERT_NE(list, nullptr);
    // Ctrl+O, Ctrl+G, Alt+Left, Alt+Right, PgDown, PgUp, Right, Left, Home, End, J, K, Ctrl+Tab,
    // Ctrl+Shift+Tab, Ctrl+W, F11, Ctrl+0, Ctrl+1, +, -, Ctrl++, Ctrl+=, Ctrl+-, Ctrl+Shift+N,
    // Ctrl+F, F3, Shift+F3, Enter, Shift+Enter, Esc, Ctrl+H, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y:
    // twenty-three "+" between keys and two keys "+". Shift+Tab is shown as the keys are labelled,
    // not as the Backtab Qt makes of it.
    const QList<std::pair<QString, int>> caps = {
        {"Ctrl", 16}, {"Alt", 2},    {"O", 1},   {"H", 1},       {"F11", 1},    {"Shift", 5},
        {"+", 25},    {"-", 2},      {"=", 1},   {"J", 1},       {"PgDown", 1}, {"Home", 1},
        {"End", 1},   {"Ctrl+O", 0}, {"Tab", 2}, {"Backtab", 0}, {"F3", 2},     {"Enter", 2},
        {"Esc", 1},   {"F", 1},      {"N", 1}};
    // Whole label texts are compared: "F" counts once although F3 and F11 are shown too, and
    // "Ctrl+O" counts zero because each key has a label of its own.
    for (const auto& [text, count] : caps)
        EXPECT_EQ(WidgetDriver::findAll<QLabel>(list, text).size(), count) << text.toStdString();
    for (const char* category : {"文件操作", "导航操作", "视图操作", "搜索操作", "批注操作"})
        EXPECT_EQ(WidgetDriver::findAll<QLabel>(list, QString::fromUtf8(category)).size(), 1);
    for (const ShortcutAction& action : ShortcutBindings::actions())
        EXPECT_NE(WidgetDriver::find<QAbstractButton>(list, "修改 " + action.name), nullptr)
            << action.name.toStdString();
}

TEST(SettingsScreenTest, ControlsAreNamedForScreenReaders) {
    SettingsScreen screen;
    const QStringList buttons = kSections + QStringList{"浅色",
                                                        "深色",
                                                        "单页",
                                                        "双页",
                                                        "连续",
                                                        "自动检查更新",
                                                        "匿名使用数据收集",
                                                        "#FFA726",
                                                        "#78909C",
                                                        "修改 打开文件",
                                                        "添加自定义快捷键",
                                                        "保存设置",
                                                        "恢复默认设置",
                                                        "中文",
                                                        "1页"};
    for (const QString& name : buttons)
        EXPECT_NE(WidgetDriver::find<QAbstractButton>(&screen, name), nullptr)
            << name.toStdString();
    // Comparing with the screen's own slider shows that the name belongs to that very control, not
    // merely to some slider.
    EXPECT_EQ(WidgetDriver::find<QSlider>(&screen, "缩放级别"), screen.zoomSlider());
}

} // namespace
