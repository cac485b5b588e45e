/*
 * Checks the tabbed workspace and the main window around it. Tests add, select and close tabs
 * through the shared NewTabbedViewController and read labels, paths and the selected index back
 * from its inner controller; those that also build a NewTabbedView check that the button strip and
 * the content stack agree with it. The fixture replaces the shared instance before and after each
 * test, so indexes start from a lone home tab at 0. The last tests send keys, clicks and state
 * changes to a MyApp window and check full screen, maximising and the opening geometry.
 */
#include "app/my_app.h"
#include "ui/common/window_manager.h"
#include "ui/tabs/new_tabbed_view.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/tabs/tab_strip.h"
#include "ui/tabs/window_buttons.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Reads the current shared instance on each call, so the result stays right after resetInstance(),
// when a pointer kept by the caller would not.
QStringList labels() {
    QStringList out;
    for (const Tab& tab : NewTabbedViewController::_instance()->controller()->tabs())
        out << tab.label;
    return out;
}

int selected() {
    return NewTabbedViewController::_instance()->controller()->selectedIndex();
}

class TabsTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps tabs of an earlier test from shifting the indexes here, and
    // leaves none of this test's content behind.
    void SetUp() override { NewTabbedViewController::resetInstance(); }
    void TearDown() override { NewTabbedViewController::resetInstance(); }

    static void open(const QString& label) {
        // The label is captured by copy, so the factory does not depend on the caller's string
        // still being alive when it runs.
        NewTabbedViewController::_instance()->addTab([label] { return new QLabel(label); }, label);
    }
};

TEST_F(TabsTest, StartsWithTheHomeTabSelected) {
    EXPECT_EQ(labels(), QStringList{QStringLiteral("主页")});
    EXPECT_EQ(selected(), 0);
}

TEST_F(TabsTest, AddingALabelThatIsOpenSelectsItWithoutMakingContent) {
    auto* tabs = NewTabbedViewController::_instance();
    open(QStringLiteral("设置"));
    open(QStringLiteral("PDF 工具"));
    EXPECT_EQ(selected(), 2);
    // Counts calls of the factory. It must stay 0: the open label is found first, so no widget is
    // made that would then have no tab.
    int made = 0;
    tabs->addTab(
        [&] {
            ++made;
            return new QLabel;
        },
        QStringLiteral("设置"));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("主页"), QStringLiteral("设置"),
                                     QStringLiteral("PDF 工具")}));
    // Home is 0, 设置 is 1 and PDF 工具 is 2, so the selection moves back from 2 to 1.
    EXPECT_EQ(selected(), 1);
    // Screens are found by label: asking for 主页 again selects the home tab.
    open(QStringLiteral("主页"));
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(labels().size(), 3);
}

struct Opened {
    QString label;
    // Empty for a screen, which is found by its label; a document is found by this path instead.
    QString path;
};

struct DocumentCase {
    const char* name;
    QList<Opened> books; // opened in this order, after the settings screen
    QList<Opened> tabs;  // every tab afterwards, with its document path (empty for screens)
    int selected;
};

// Each row starts from home at 0 and settings at 1, so the first book lands at 2. In
// SameBookAgainSelectsItsTab a opens at 2 and b at 3, and asking for /x/a.pdf again selects 2
// without adding a tab. In BooksNamedLikeScreens the equal labels do not matter because books are
// matched by path, so three more tabs appear and the last, 4, is selected.
const DocumentCase kDocumentCases[] = {
    {"TwoBooksWithOneName",
     {{"a", "/x/a.pdf"}, {"a", "/y/a.pdf"}},
     {{"主页", ""}, {"设置", ""}, {"a", "/x/a.pdf"}, {"a", "/y/a.pdf"}},
     3},
    {"SameBookAgainSelectsItsTab",
     {{"a", "/x/a.pdf"}, {"b", "/x/b.pdf"}, {"a", "/x/a.pdf"}},
     {{"主页", ""}, {"设置", ""}, {"a", "/x/a.pdf"}, {"b", "/x/b.pdf"}},
     2},
    {"BooksNamedLikeScreens",
     {{"主页", "/x/主页.pdf"}, {"设置", "/x/设置.pdf"}, {"PDF 工具", "/x/PDF 工具.pdf"}},
     {{"主页", ""},
      {"设置", ""},
      {"主页", "/x/主页.pdf"},
      {"设置", "/x/设置.pdf"},
      {"PDF 工具", "/x/PDF 工具.pdf"}},
     4},
};

class DocumentTabs : public TabsTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(DocumentTabs, AreKeyedByPathAndLabelledByName) {
    const DocumentCase& c = GetParam();
    auto* tabs = NewTabbedViewController::_instance();
    // Built while only the home tab exists, so the strip has to follow each tab added below.
    NewTabbedView view(nullptr);
    open(QStringLiteral("设置"));
    int made = 0;
    for (const Opened& book : c.books)
        tabs->addDocumentTab(
            [&] {
                ++made;
                return new QLabel(book.path);
            },
            book.label, book.path);

    QList<Opened> shown;
    for (const Tab& tab : tabs->controller()->tabs())
        shown.append({tab.label, tab.documentPath});
    ASSERT_EQ(shown.size(), c.tabs.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].label, c.tabs[i].label) << i;
        EXPECT_EQ(shown[i].path, c.tabs[i].path) << i;
        // value() gives null when the strip has too few buttons, which the assertion then reports
        // instead of reading past the end of the list.
        const TabButton* button = view.tabStrip()->tabButtons().value(i);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->accessibleName(), c.tabs[i].label);
        // The tooltip is what tells two books of one name apart: both buttons read a, but the
        // tooltips carry /x/a.pdf and /y/a.pdf on a second line.
        EXPECT_EQ(button->toolTip(), c.tabs[i].path.isEmpty()
                                         ? c.tabs[i].label
                                         : c.tabs[i].label + QLatin1Char('\n') + c.tabs[i].path);
    }
    // All tabs but home and settings come from this factory. For SameBookAgainSelectsItsTab that
    // is 4 - 2 = 2 widgets, though three books were asked for.
    EXPECT_EQ(made, c.tabs.size() - 2);
    EXPECT_EQ(selected(), c.selected);
    // The screens are still found by their labels.
    EXPECT_EQ(tabs->controller()->indexOf(QStringLiteral("主页")), 0);
    EXPECT_EQ(tabs->controller()->indexOf(QStringLiteral("设置")), 1);
}

INSTANTIATE_TEST_SUITE_P(Tabs, DocumentTabs, ::testing::ValuesIn(kDocumentCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TabsTest, HomeNeverClosesAndClosingMovesTheSelectionByTheRules) {
    auto* tabs = NewTabbedViewController::_instance();
    // A refused close is reported by the return value.
    EXPECT_FALSE(tabs->closeTab(0));

    struct Case {
        int tabsOpen; // besides home
        int selected; // before the close
        int closed;
        int expected; // selection after
    };
    // With three tabs besides home the indexes run from 0 to 3. Closing 1 leaves 0 to 2: a
    // selection of 2 stays 2, which is now the tab that used to be at 3, while a selection of 3 no
    // longer exists and becomes 0.
    const Case cases[] = {
        {3, 2, 2, 0},               // closing the selected tab shows home
        {4, 3, 1, 3},               // a tab left of the selection: the selection keeps its index...
        {3, 2, 1, 2}, {3, 3, 1, 0}, // ...or falls back to home when that index no longer exists
        {3, 1, 3, 1},               // a tab right of the selection changes nothing
    };
    for (const Case& c : cases) {
        // The reset replaces the shared instance, so the pointer has to be fetched again before it
        // is used.
        NewTabbedViewController::resetInstance();
        tabs = NewTabbedViewController::_instance();
        for (int i = 1; i <= c.tabsOpen; ++i)
            open(QStringLiteral("书 %1").arg(i));
        tabs->selectTab(c.selected);
        // Taken before the close, while the index still means this tab; a QPointer turns null once
        // its widget is destroyed.
        QPointer<QWidget> content = tabs->controller()->tabs()[c.closed].content;
        ASSERT_TRUE(tabs->closeTab(c.closed));
        EXPECT_EQ(selected(), c.expected) << c.tabsOpen << " " << c.selected << " " << c.closed;
        // Home makes up for the closed tab: tabsOpen + 1 - 1.
        EXPECT_EQ(labels().size(), c.tabsOpen);
        EXPECT_FALSE(labels().contains(QStringLiteral("书 %1").arg(c.closed)));
        // A widget released with deleteLater() waits for an event loop, and none runs in this
        // test, so pending deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(content.isNull()) << "a closed tab's content is torn down";
    }
}

TEST_F(TabsTest, WorkspaceKeepsEveryContentAliveAndShowsTheSelectedOne) {
    NewTabbedView view(nullptr);
    view.resize(1100, 700);
    view.show();
    open(QStringLiteral("甲"));
    QPointer<QWidget> first = NewTabbedViewController::_instance()->controller()->tabs()[1].content;
    open(QStringLiteral("乙"));
    // One page each for home, 甲 and 乙. The stack shows a single page at a time, so 甲 was hidden
    // when 乙 opened.
    EXPECT_EQ(view.stack()->count(), 3);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first); // hidden, not destroyed
    NewTabbedViewController::_instance()->selectTab(1);
    EXPECT_EQ(view.stack()->currentWidget(), first.data());

    // The strip shows one button per tab; only the home tab has no close button.
    const QList<TabButton*> buttons = view.tabStrip()->tabButtons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->closeButton(), nullptr);
    EXPECT_EQ(buttons[0]->accessibleName(), QStringLiteral("主页"));
    ASSERT_NE(buttons[2]->closeButton(), nullptr);
    EXPECT_EQ(buttons[2]->closeButton()->toolTip(), QStringLiteral("关闭"));
    // Tab 1 is selected here, so this closes a tab that is not showing. The buttons list was
    // copied before the close and may now hold a dead pointer; the checks after it read the
    // controller and the stack instead.
    QTest::mouseClick(buttons[2]->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("主页"), QStringLiteral("甲")}));
    EXPECT_EQ(view.stack()->count(), 2);
}

TEST_F(TabsTest, TabsThatDoNotFitGoToTheOverflowMenuAndTheSelectedOneStaysVisible) {
    NewTabbedView view(nullptr);
    view.resize(700, 500);
    view.show();
    for (int i = 1; i <= 12; ++i)
        open(QStringLiteral("一本很长的书名 %1").arg(i));
    // Lets pending layout and resize events run; positions and visibility read before that could
    // be out of date.
    QApplication::processEvents();
    const QList<TabButton*> buttons = view.tabStrip()->tabButtons();
    int visible = 0;
    for (TabButton* b : buttons) {
        visible += b->isVisible();
        // Keeps the space of the three window buttons at the right edge free. Hidden tab buttons
        // are checked as well, so they must not keep a position beyond that limit.
        EXPECT_LE(b->geometry().right(), view.width() - 3 * WindowButtons::kButtonWidth);
    }
    EXPECT_LT(visible, buttons.size());
    EXPECT_TRUE(view.tabStrip()->overflowButton()->isVisible());
    // Opening a tab selects it, so the last of the twelve is the selected one although it is the
    // furthest from fitting.
    EXPECT_TRUE(buttons.last()->isVisible()) << "the selected tab is always shown";
    EXPECT_TRUE(buttons.first()->isVisible());
}

TEST_F(TabsTest, LabelsAreCutOnlyWhenTheStripRunsOutOfRoom) {
    const QString longName = QStringLiteral("Programming Language Pragmatics, Fourth Edition");
    struct Case {
        int windowWidth;
        int tabs;
        bool cut;
    };
    // The width is the same in both rows, so only the number of tabs decides: one long name fits
    // in 1100 pixels, six do not.
    const Case cases[] = {{1100, 1, false}, {1100, 6, true}};
    for (const Case& c : cases) {
        // The view of the previous round went out of scope at the end of the loop body, so no view
        // is alive when its controller is replaced.
        NewTabbedViewController::resetInstance();
        NewTabbedView view(nullptr);
        view.resize(c.windowWidth, 500);
        view.show();
        for (int i = 1; i <= c.tabs; ++i)
            open(longName + QString::number(i));
        QApplication::processEvents();
        TabButton* last = view.tabStrip()->tabButtons().last();
        const int whole = last->fontMetrics().horizontalAdvance(last->text());
        // The size hint is the width the button asks for with its whole label, so being narrower
        // than the hint is what counts as cut.
        EXPECT_EQ(last->width() < last->sizeHint().width(), c.cut) << c.tabs;
        EXPECT_GT(last->sizeHint().width(), whole) << "room for the whole label and the close";
        EXPECT_EQ(last->toolTip(), last->text()) << "the full name is always in the tooltip";
    }
    // A book's tab carries its path too.
    NewTabbedViewController::resetInstance();
    NewTabbedViewController::_instance()->addDocumentTab([] { return new QLabel; },
                                                         QStringLiteral("hyperref"),
                                                         QStringLiteral("/books/hyperref.pdf"));
    // This view is built after the tab was added, so the strip must also make buttons for tabs
    // that already exist.
    NewTabbedView view(nullptr);
    EXPECT_EQ(view.tabStrip()->tabButtons().last()->toolTip(),
              QStringLiteral("hyperref\n/books/hyperref.pdf"));
}

TEST_F(TabsTest, KeysAndMiddleClickSwitchAndCloseTabs) {
    NewTabbedView view(nullptr);
    view.resize(1100, 700);
    view.show();
    // Qt's window shortcuts work only in an active window, and show() alone does not promise that.
    QApplication::setActiveWindow(&view);
    open(QStringLiteral("甲"));
    open(QStringLiteral("乙"));
    open(QStringLiteral("丙"));
    ASSERT_EQ(selected(), 3);
    // One key press and the state expected after it. The steps share one view and each starts
    // where the one before ended, so they cannot be reordered or dropped singly.
    struct Case {
        QKeyCombination keys;
        int selected;
        QStringList labels;
    };
    const QString home = QStringLiteral("主页"), a = QStringLiteral("甲"), b = QStringLiteral("乙"),
                  c = QStringLiteral("丙");
    const QStringList all = {home, a, b, c};
    // Qt reports Shift+Tab as Key_Backtab, so the backwards step has to use that key.
    const QKeyCombination next = Qt::ControlModifier | Qt::Key_Tab,
                          previous = Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Backtab,
                          close = Qt::ControlModifier | Qt::Key_W;
    // Ctrl+W picks a neighbour, unlike closeTab() on the selected tab, which shows home. At 2 with
    // home, 甲, 乙 and 丙, closing 乙 moves 丙 to 2 and the selection stays 2; closing 丙, now the last,
    // moves it to 1. Next then wraps from 1 to 0.
    const Case cases[] = {
        {next, 0, all}, // wraps to the first
        {next, 1, all},
        {previous, 0, all},
        {previous, 3, all}, // wraps to the last
        {previous, 2, all},
        // Ctrl+W shows the neighbour: the tab that takes the closed one's place...
        {close, 2, {home, a, c}},
        // ...or the one before it when it was the last.
        {close, 1, {home, a}},
        {next, 0, {home, a}},
        // The home tab stays.
        {close, 0, {home, a}},
    };
    for (const Case& step : cases) {
        QTest::keyClick(&view, step.keys.key(), step.keys.keyboardModifiers());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(selected(), step.selected) << step.keys.toCombined();
        EXPECT_EQ(labels(), step.labels) << step.keys.toCombined();
    }

    // A middle click closes a closable tab and leaves the home tab.
    QList<TabButton*> buttons = view.tabStrip()->tabButtons();
    // The middle click on home changes nothing, so home and 甲 are still there and the count stays
    // 2.
    QTest::mouseClick(buttons[0], Qt::MiddleButton);
    EXPECT_EQ(labels().size(), 2);
    QTest::mouseClick(buttons[1], Qt::MiddleButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(labels(), QStringList{QStringLiteral("主页")});
}

TEST_F(TabsTest, TabsArePageTabsThatSelectOnAnAccessiblePressAndOnEnter) {
    NewTabbedView view(nullptr);
    view.resize(1100, 700);
    view.show();
    open(QStringLiteral("甲"));
    const QList<TabButton*> buttons = view.tabStrip()->tabButtons();
    ASSERT_EQ(buttons.size(), 2);
    QAccessibleInterface* home = QAccessible::queryAccessibleInterface(buttons[0]);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->role(), QAccessible::PageTab);
    EXPECT_EQ(home->text(QAccessible::Name), QStringLiteral("主页"));
    // 甲 was selected when it opened, so the press below has a real change to make.
    EXPECT_FALSE(home->state().selected);
    ASSERT_NE(home->actionInterface(), nullptr);
    // Presses through the accessibility interface, as a screen reader would, without any mouse
    // event.
    home->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(home->state().selected);

    buttons[1]->setFocus();
    QTest::keyClick(buttons[1], Qt::Key_Return);
    EXPECT_EQ(selected(), 1);
    // Sent straight to the home button; Space selects a tab just as Enter does.
    QTest::keyClick(buttons[0], Qt::Key_Space);
    EXPECT_EQ(selected(), 0);

    // The close buttons keep their name.
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(buttons[1]->closeButton());
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("关闭"));
}

TEST_F(TabsTest, F11TogglesFullScreenAndEscapeLeavesIt) {
    MyApp window;
    window.showCentred();
    QApplication::setActiveWindow(&window);
    struct Case {
        Qt::Key key;
        bool fullScreen;
    };
    // The keys go to one window in this order. F11 switches either way, while Escape only ever
    // leaves: from normal the state goes normal, full, normal, full, normal.
    const Case cases[] = {
        {Qt::Key_Escape, false}, // nothing to leave
        {Qt::Key_F11, true},     {Qt::Key_Escape, false}, {Qt::Key_F11, true}, {Qt::Key_F11, false},
    };
    for (const Case& c : cases) {
        QTest::keyClick(&window, c.key);
        // Masks out the full-screen flag, so other window state flags do not affect the
        // comparison.
        EXPECT_EQ(bool(window.windowState() & Qt::WindowFullScreen), c.fullScreen) << c.key;
    }
}

TEST_F(TabsTest, MaximiseButtonFollowsTheWindowStateWhateverChangedIt) {
    MyApp window;
    window.showCentred();
    // The window state, the workspace's isMaximized() and the button's accessible name have to
    // agree after each change below.
    WindowButtons* buttons = window.workspace()->windowButtons();
    EXPECT_EQ(buttons->minimizeButton()->accessibleName(), QStringLiteral("最小化"));
    EXPECT_EQ(buttons->closeButton()->accessibleName(), QStringLiteral("关闭窗口"));
    EXPECT_EQ(buttons->maximizeButton()->accessibleName(), QStringLiteral("最大化"));
    EXPECT_FALSE(window.workspace()->isMaximized());

    // Maximised from outside the button, as the system's window menu would.
    window.setWindowState(Qt::WindowMaximized);
    // No events are run in between, so the workspace and the button must have followed by the time
    // setWindowState() returns.
    EXPECT_TRUE(window.workspace()->isMaximized());
    EXPECT_EQ(buttons->maximizeButton()->accessibleName(), QStringLiteral("还原"));

    // The same button restores a maximised window and maximises a normal one, so the two clicks go
    // there and back.
    QTest::mouseClick(buttons->maximizeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(window.workspace()->isMaximized());
    EXPECT_EQ(buttons->maximizeButton()->accessibleName(), QStringLiteral("最大化"));

    QTest::mouseClick(buttons->maximizeButton(), Qt::LeftButton);
    EXPECT_TRUE(window.workspace()->isMaximized());
}

TEST_F(TabsTest, WindowOpensNormalFramelessAndCentredWhateverStateItWasIn) {
    MyApp window;
    // Set before the window is shown, so showCentred() has both flags to clear.
    window.setWindowState(Qt::WindowFullScreen | Qt::WindowMinimized);
    window.showCentred();
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_EQ(window.size(), QSize(1100, 700));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centres are whole pixels, so rounding may shift each axis by one; the Manhattan length adds
    // the two, which gives the allowance of 2.
    EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 2);
}

} // namespace
