/*
 * Drives a shown reader with keys, buttons and the accessibility tree, and compares scroll
 * position, page, zoom, focus and selection before and after. Most tests share a fixture that
 * opens a PDF from the test corpus and waits for its document. Navigation and zoom go on after the
 * call that starts them, so the tests settle() before they measure. The key tests are tables whose
 * rows start again from page 10, send one key and check the change. The navigation history, the
 * outline note and the window's resize border are tested without the fixture.
 */
#include "app/window_resize_border.h"
#include "data/app_settings.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/navigation_history.h"
#include "ui/viewer/vm/outline_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"
#include "ui/viewer/widgets/lsb/outline.h"
#include "ui/viewer/widgets/reader_screen.h"

#include "support/reader_layout.h"
#include "support/test_paths.h"
#include "support/written_pdf.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The page and y matter here; x is left unset as NaN. NaN doesn't equal itself, so the comparisons
// in these tests rely on PdfDestination treating two unset x values as equal.
PdfDestination at(int page, double y) {
    return {page, QPointF(std::nan(""), y)};
}

// leave() records the place being left. back() and forward() take the present place, so that it
// can be returned to, and give the place to go to, or nothing when there is none.
TEST(NavigationHistoryTest, GoesBackAndForwardLikeABrowser) {
    NavigationHistory history;
    EXPECT_FALSE(history.back(at(1, 0)));
    history.leave(at(1, 0));
    history.leave(at(7, 20));
    // Now at 30: back to 7, back to 1, forward to 7, forward to 30.
    EXPECT_EQ(history.back(at(30, 5)), at(7, 20));
    EXPECT_EQ(history.back(at(7, 20)), at(1, 0));
    // A step that finds nothing must not record the place passed in, or the forward() below would
    // return page 1 instead of 7.
    EXPECT_FALSE(history.back(at(1, 0)));
    EXPECT_EQ(history.forward(at(1, 0)), at(7, 20));
    EXPECT_EQ(history.forward(at(7, 20)), at(30, 5));
    EXPECT_FALSE(history.forward(at(30, 5)));
    // A new jump after going back drops what lay ahead.
    history.back(at(30, 5));
    // After the step back to 7 only page 1 lies behind, with 30 ahead. Leaving 7 puts 1 and 7
    // behind and drops 30, so the next back() gives 7.
    history.leave(at(7, 20));
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(history.back(at(99, 0)), at(7, 20));
}

TEST(NavigationHistoryTest, KeepsTheNewestPlacesOnly) {
    NavigationHistory history;
    // Leaves pages 1 to kLimit + 5, five more than are kept, so 1 to 5 are dropped and the oldest
    // place left is page 6.
    for (int page = 1; page <= NavigationHistory::kLimit + 5; ++page)
        history.leave(at(page, 0));
    int steps = 0;
    std::optional<PdfDestination> last;
    PdfDestination here = at(999, 0);
    while (const std::optional<PdfDestination> there = history.back(here)) {
        last = there;
        here = *there;
        ++steps;
    }
    EXPECT_EQ(steps, NavigationHistory::kLimit);
    EXPECT_EQ(last, at(6, 0));
}

class ReaderKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        reader_layout::useContinuousLayout();
        _book = std::make_shared<Book>();
        _book->md5 = QStringLiteral("00000000000000000000000000000000");
        _book->name = QStringLiteral("hyperref.pdf");
        _book->path = test_paths::corpus(QStringLiteral("real/hyperref.pdf"));
        _book->lastReadPage = 1;
        _screen = std::make_unique<ReaderScreen>(_book);
        _screen->resize(1000, 700);
        _screen->show();
        // Keyboard focus belongs to the active window, and several tests depend on
        // QApplication::focusWidget().
        QApplication::setActiveWindow(_screen.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer()->document() != nullptr; }, 15000));
        QApplication::processEvents();
    }
    CustomPdfViewer* viewer() const { return _screen->pdfViewer(); }
    PdfViewController* controller() const { return _screen->readerViewModel()->controller(); }
    // Waits for the navigation to end and then a fixed 250 ms, longer than the zoom animation. A
    // failed ASSERT leaves only this helper: the test is marked as failed but goes on.
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer()->isNavigating(); }, 5000));
        QTest::qWait(250); // a zoom animates for 200 ms
        QApplication::processEvents();
    }
    // Plain navigation, which Alt+Left doesn't go back through; a test that wants a place in the
    // history uses jumpToDestination() or the page field.
    void goTo(int page) {
        controller()->goToPage(page);
        settle();
    }
    QPoint scroll() const {
        return {viewer()->horizontalScrollBar()->value(), viewer()->verticalScrollBar()->value()};
    }

    BookPtr _book;
    std::unique_ptr<ReaderScreen> _screen;
};

// What each key does from page 10, with the pages fitting the width or zoomed in past it.
TEST_F(ReaderKeysTest, KeysScrollTurnPagesAndClearTheSelection) {
    // A screen is the view's height less one line of 25 pixels, so a strip of the old view stays
    // visible: a view 600 high scrolls by 575.
    const int screen = viewer()->viewport()->height() - 25;
    // A page of 0 marks the rows judged by moved. The others are judged by the page alone, their
    // scroll change being left out.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool zoomedIn;
        QPoint moved; // scroll change, when the page stays
        int page;     // the page afterwards, when it changes
    } cases[] = {
        {"Page Down", Qt::Key_PageDown, {}, false, {0, screen}, 0},
        {"Space", Qt::Key_Space, {}, false, {0, screen}, 0},
        {"Page Up", Qt::Key_PageUp, {}, false, {0, -screen}, 0},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, false, {0, -screen}, 0},
        {"Down", Qt::Key_Down, {}, false, {0, 25}, 0},
        {"Up", Qt::Key_Up, {}, false, {0, -25}, 0},
        {"Right turns a page", Qt::Key_Right, {}, false, {}, 11},
        {"Left turns back", Qt::Key_Left, {}, false, {}, 9},
        {"Right scrolls when zoomed in", Qt::Key_Right, {}, true, {25, 0}, 0},
        {"Left scrolls when zoomed in", Qt::Key_Left, {}, true, {-25, 0}, 0},
        {"Home", Qt::Key_Home, {}, false, {}, 1},
        {"End", Qt::Key_End, {}, false, {}, 516},
    };
    for (const auto& c : cases) {
        // Zoomed-in rows use 3.0. The others keep the zoom they find unless it is above 2, as a
        // zoomed-in row leaves it: Home follows such a row, finds 3.0 and sets 1.0, and End then
        // keeps 1.0.
        controller()->setZoom(c.zoomedIn                 ? 3.0
                              : controller()->zoom() > 2 ? 1.0
                                                         : controller()->zoom());
        settle();
        goTo(10);
        if (c.zoomedIn) {
            // At 0 the Left key would have nowhere to go; 100 leaves room for 25 pixels to that
            // side.
            viewer()->horizontalScrollBar()->setValue(100);
            QApplication::processEvents();
        }
        const QPoint before = scroll();
        viewer()->setFocus();
        QTest::keyClick(viewer(), c.key, c.modifiers);
        settle();
        if (c.page) {
            EXPECT_EQ(viewer()->currentPage(), c.page) << c.name;
            EXPECT_EQ(_book->lastReadPage, c.page) << c.name;
        } else {
            EXPECT_EQ(scroll() - before, c.moved) << c.name;
        }
    }

    // Escape clears a selection.
    goTo(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer()->contentLoader() != nullptr; }));
    viewer()->selectBetween({1, QPointF(0, 0)}, {1, QPointF(600, 800)});
    // The selection is made again on each try, since it can stay empty until the page's text is
    // there; the wait ends with the first one that catches some.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        viewer()->selectBetween({1, QPointF(0, 0)}, {1, QPointF(600, 800)});
        return !viewer()->selection().isEmpty();
    }));
    QTest::keyClick(viewer(), Qt::Key_Escape);
    EXPECT_TRUE(viewer()->selection().isEmpty());
}

// The page view's own keys follow the bindings saved in the settings, at once.
TEST_F(ReaderKeysTest, ReboundViewKeysWorkAndTheOldKeysNoLonger) {
    const int screen = viewer()->viewport()->height() - 25;
    // The bindings are the program's again afterwards, for the tests that follow.
    const auto restore = qScopeGuard([] {
        // Loaded anew, so that only the shortcuts are put back and the other saved settings stay
        // as they are.
        AppSettings settings = AppSettings::load();
        settings.shortcuts = ShortcutBindings();
        EXPECT_EQ(settings.save(), std::nullopt);
        Q_EMIT ShortcutBindings::notifier()->changed();
    });
    AppSettings settings = AppSettings::load();
    ASSERT_EQ(settings.shortcuts.bind("nextScreen", QKeySequence(Qt::Key_N)), std::nullopt);
    ASSERT_EQ(settings.shortcuts.bind("lastPage", QKeySequence(Qt::CTRL | Qt::Key_E)),
              std::nullopt);
    // An empty sequence takes the action's key away without giving it another, so Home must do
    // nothing below.
    ASSERT_EQ(settings.shortcuts.bind("firstPage", QKeySequence()), std::nullopt);
    // Saving comes before the signal, which carries no bindings itself: whoever looks them up on
    // hearing it has to find the new ones.
    ASSERT_EQ(settings.save(), std::nullopt);
    Q_EMIT ShortcutBindings::notifier()->changed();

    // A moved of {0, 0} is a check in itself: the old key must do nothing. The last row shows that
    // an action left alone keeps its key.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint moved; // scroll change, when the page stays
        int page;     // the page afterwards, when it changes
    } cases[] = {
        {"N scrolls a screen", Qt::Key_N, {}, {0, screen}, 0},
        {"Page Down is free", Qt::Key_PageDown, {}, {0, 0}, 0},
        {"Home is unbound", Qt::Key_Home, {}, {0, 0}, 0},
        {"End is free", Qt::Key_End, {}, {0, 0}, 0},
        {"Ctrl+E goes to the last page", Qt::Key_E, Qt::ControlModifier, {}, 516},
        {"Page Up still scrolls back", Qt::Key_PageUp, {}, {0, -screen}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        goTo(10);
        const QPoint before = scroll();
        viewer()->setFocus();
        QTest::keyClick(viewer(), c.key, c.modifiers);
        settle();
        if (c.page)
            EXPECT_EQ(viewer()->currentPage(), c.page);
        else
            EXPECT_EQ(scroll() - before, c.moved);
    }

    // "+" typed with Shift, as most layouts need, zooms in like the bound "+".
    const double zoom = controller()->zoom();
    QTest::keyClick(viewer(), Qt::Key_Plus, Qt::ShiftModifier);
    settle();
    EXPECT_GT(controller()->zoom(), zoom);
}

// The keys readers bring from other programs: j and k scroll a line, Ctrl with +, = and - zoom as
// + and - do, Ctrl+Z undoes the tab's annotations and Ctrl+Shift+Z or Ctrl+Y redo them.
TEST_F(ReaderKeysTest, ReadersKeysScrollZoomUndoAndRedo) {
    MarkerViewModel* marker = _screen->markerViewModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return marker->archive() != nullptr; }));
    // Measures what the plain key does from zoom 1, so the rows below can ask the same zoom of
    // Ctrl with the key, without knowing the size of a step.
    const auto zoomFromOneBy = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        controller()->setZoom(1.0);
        settle();
        viewer()->setFocus();
        QTest::keyClick(viewer(), key, modifiers);
        settle();
        return controller()->zoom();
    };
    const double zoomedIn = zoomFromOneBy(Qt::Key_Plus, {});
    const double zoomedOut = zoomFromOneBy(Qt::Key_Minus, {});
    // Guards the table below: had the plain keys done nothing, the Ctrl rows would pass by doing
    // nothing too.
    ASSERT_GT(zoomedIn, 1.0);
    ASSERT_LT(zoomedOut, 1.0);

    // One highlight on page 1 to undo and redo.
    goTo(1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        viewer()->selectBetween({1, QPointF(0, 0)}, {1, QPointF(600, 800)});
        return !viewer()->selection().isEmpty();
    }));
    marker->applyMark(MarkerType::highlight);
    ASSERT_TRUE(marker->markers(1) && marker->markers(1)->size() == 1);
    viewer()->clearSelection();
    const auto highlights = [&] { return marker->markers(1) ? marker->markers(1)->size() : 0; };

    // The rows depend on their order, as each starts with the highlights the one before it left: 1
    // until the first undo, then 0, 1, 0 and 1. A zoom of 0 stands for an unchanged 1.0, and moved
    // is empty for the zoom keys because zooming can shift the scroll position by itself.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<QPoint> moved; // scroll change, for the scrolling keys
        double zoom;                 // the zoom afterwards from 1, for the zoom keys
        qsizetype highlights;        // the highlights afterwards, for the history keys
    } cases[] = {
        {"j scrolls a line down", Qt::Key_J, {}, QPoint(0, 25), 0, 1},
        {"k scrolls a line up", Qt::Key_K, {}, QPoint(0, -25), 0, 1},
        {"Ctrl++ zooms in", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt,
         zoomedIn, 1},
        {"Ctrl+= zooms in", Qt::Key_Equal, Qt::ControlModifier, std::nullopt, zoomedIn, 1},
        {"Ctrl+- zooms out", Qt::Key_Minus, Qt::ControlModifier, std::nullopt, zoomedOut, 1},
        {"Ctrl+Z undoes", Qt::Key_Z, Qt::ControlModifier, QPoint(), 0, 0},
        {"Ctrl+Shift+Z redoes", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QPoint(), 0, 1},
        {"Ctrl+Z undoes again", Qt::Key_Z, Qt::ControlModifier, QPoint(), 0, 0},
        {"Ctrl+Y redoes", Qt::Key_Y, Qt::ControlModifier, QPoint(), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller()->setZoom(1.0);
        // The highlight is on page 1 while the history keys are pressed on page 10 and must not
        // scroll, so undo and redo may not travel to the mark.
        goTo(10);
        const QPoint before = scroll();
        viewer()->setFocus();
        QTest::keyClick(viewer(), c.key, c.modifiers);
        settle();
        if (c.moved) {
            EXPECT_EQ(scroll() - before, *c.moved);
        }
        EXPECT_DOUBLE_EQ(controller()->zoom(), c.zoom ? c.zoom : 1.0);
        EXPECT_EQ(highlights(), c.highlights);
    }

    // In a text field the letters are typed and Ctrl+Z is the field's own.
    goTo(10);
    const QPoint before = scroll();
    QTest::keyClick(_screen.get(), Qt::Key_G, Qt::ControlModifier);
    // Ctrl+G puts the focus into a text field. The letters and the Ctrl+Z sent to it must neither
    // scroll the page nor undo the highlight.
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    for (const Qt::Key key : {Qt::Key_J, Qt::Key_K})
        QTest::keyClick(field, key);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(scroll(), before);
    EXPECT_EQ(highlights(), 1);
}

// A panel opened from the keyboard takes the focus, and closing it gives the focus back to the
// page; one opened with the mouse leaves the focus where it was.
TEST_F(ReaderKeysTest, PanelsOpenedByKeyTakeTheFocusAndGiveItBackToThePage) {
    // Hidden buttons of the same name are passed over. The cast on the last return gives both
    // returns the same type, which a lambda without a declared return type needs.
    const auto button = [&](const char* name) {
        for (auto* b : _screen->findChildren<QToolButton*>())
            if (b->accessibleName() == QString::fromUtf8(name) && b->isVisible())
                return b;
        return static_cast<QToolButton*>(nullptr);
    };
    // Walks from the focused widget up through its parents, so the focus may be on anything inside
    // the panel. With no focused widget the answer is false.
    const auto focusIn = [](const char* className) {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->inherits(className))
                return true;
        return false;
    };
    const struct {
        const char* name;
        const char* button;
        const char* panel; // a class the focused widget lies in while the panel is open
    } cases[] = {
        {"thumbnails", "缩略图", "ThumbnailView"},
        {"outline", "目录", "Outline"},
        {"translation", "翻译", "RSideBar"},
        {"AI chat", "AI 助手", "RSideBar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton* open = button(c.button);
        ASSERT_NE(open, nullptr);
        // The page has the focus before the button gets it as if by Tab, so the page is what
        // closing the panel has to give it back to.
        viewer()->setFocus();
        open->setFocus(Qt::TabFocusReason);
        QTest::keyClick(open, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_TRUE(focusIn(c.panel));
        // keyClick() sends the key to the button itself, wherever the focus is, so this closes the
        // panel although the focus now lies inside it.
        QTest::keyClick(open, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), viewer());

        // With the mouse the page keeps the focus.
        viewer()->setFocus();
        QTest::mouseClick(open, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), viewer());
        QTest::mouseClick(open, Qt::LeftButton);
        QApplication::processEvents();
    }
}

// Links, outline entries and typed page numbers are jumps: Alt+Left goes back through them and
// Alt+Right forward again, to the same places.
TEST_F(ReaderKeysTest, AltLeftAndRightWalkBackAndForwardThroughJumps) {
    // Takes the first two links that lead more than two pages ahead and to different pages. The
    // nearest possible target, from page 1, is page 4, past the start at page 3, so the three
    // places can't be mistaken for each other. The size is tested again inside because the inner
    // loop doesn't stop once two are found.
    QList<PdfLink> links;
    for (int page = 1; page <= 30 && links.size() < 2; ++page)
        for (const PdfLink& link : viewer()->document()->links(page))
            if (link.destination && link.destination->pageNumber > page + 2 && links.size() < 2 &&
                (links.isEmpty() ||
                 link.destination->pageNumber != links[0].destination->pageNumber))
                links << link;
    ASSERT_EQ(links.size(), 2);
    goTo(3);
    const auto start = viewer()->position();
    controller()->jumpToDestination(*links[0].destination);
    settle();
    const auto first = viewer()->position();
    controller()->jumpToDestination(*links[1].destination);
    settle();
    const auto second = viewer()->position();
    ASSERT_TRUE(start && first && second);

    auto press = [&](Qt::Key key) {
        QTest::keyClick(_screen.get(), key, Qt::AltModifier);
        settle();
        return viewer()->position();
    };
    EXPECT_EQ(press(Qt::Key_Left), first);
    EXPECT_EQ(press(Qt::Key_Left), start);
    EXPECT_EQ(press(Qt::Key_Left), start) << "nothing further back";
    EXPECT_EQ(press(Qt::Key_Right), first);
    EXPECT_EQ(press(Qt::Key_Right), second);
    EXPECT_EQ(press(Qt::Key_Right), second) << "nothing further ahead";

    // A typed page number is a jump too; plain scrolling is not.
    QTest::keyClick(_screen.get(), Qt::Key_G, Qt::ControlModifier);
    auto* field = _screen->findChild<QLineEdit*>();
    ASSERT_TRUE(field && field->hasFocus());
    field->setText(QStringLiteral("200"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(viewer()->currentPage(), 200);
    // The scroll isn't recorded, so a single Alt+Left goes straight to the second link's place,
    // which was left when 200 was typed.
    viewer()->verticalScrollBar()->setValue(viewer()->verticalScrollBar()->value() + 5000);
    QApplication::processEvents();
    EXPECT_EQ(press(Qt::Key_Left), second);
}

// While the zoom is a fit the page fits the new size; any other zoom stays and keeps the point
// in the middle of the view where it was.
TEST_F(ReaderKeysTest, ResizingRefitsAFitAndKeepsTheMiddleOtherwise) {
    goTo(40);
    auto* side = _screen->sideViewModel();
    // Each call changes the view's size the other way.
    bool toggled = false;
    // A round calls each resize twice, first in a fit and then at a fixed zoom. The window
    // therefore goes to 800 x 600 for the fit and to 1200 x 800 for the fixed zoom, while the
    // panel is toggled and toggled back.
    const struct {
        const char* name;
        std::function<void()> resize;
    } resizes[] = {
        {"window",
         [&] { _screen->resize((toggled = !toggled) ? QSize(800, 600) : QSize(1200, 800)); }},
        {"side panel", [&] { side->toggleOutline(SideViewModel::kOutlinePanel); }},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& r : resizes) {
            controller()->fitWidth();
            settle();
            r.resize();
            settle();
            EXPECT_NEAR(viewer()->zoom(), viewer()->fitWidthZoom(), 1e-9) << r.name;
            EXPECT_EQ(viewer()->currentPage(), 40) << r.name;

            controller()->setZoom(1.5);
            settle();
            const QPointF middle(viewer()->viewport()->width() / 2.0,
                                 viewer()->viewport()->height() / 2.0);
            const auto before = viewer()->pageAt(middle);
            ASSERT_TRUE(before);
            r.resize();
            settle();
            EXPECT_DOUBLE_EQ(viewer()->zoom(), 1.5) << r.name;
            // Measured anew because the view's size has changed. What has to stay is the point of
            // the page under the middle, not the middle's own coordinates.
            const QPointF newMiddle(viewer()->viewport()->width() / 2.0,
                                    viewer()->viewport()->height() / 2.0);
            const auto after = viewer()->pageAt(newMiddle);
            ASSERT_TRUE(after) << r.name;
            EXPECT_EQ(after->first, before->first) << r.name;
            EXPECT_NEAR(after->second.x(), before->second.x(), 1.0) << r.name;
            EXPECT_NEAR(after->second.y(), before->second.y(), 1.0) << r.name;
        }
}

// A screen reader presses the folded rail's buttons and reads the values its labels show.
TEST_F(ReaderKeysTest, TheFoldedRailWorksThroughTheAccessibilityTree) {
    auto* rail = _screen->findChild<LeftFoldedSidebar*>();
    ASSERT_TRUE(rail && !rail->isExpanded());
    QToolButton* zoomIn = nullptr;
    for (auto* button : rail->findChildren<QToolButton*>())
        if (button->accessibleName() == QStringLiteral("放大"))
            zoomIn = button;
    ASSERT_NE(zoomIn, nullptr);
    QAccessibleInterface* press = QAccessible::queryAccessibleInterface(zoomIn);
    ASSERT_TRUE(press && press->actionInterface());
    EXPECT_FALSE(press->state().disabled) << "pressable while folded";
    const double before = controller()->zoom();
    press->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_GT(controller()->zoom(), before);
    EXPECT_LE(controller()->zoom(), before * 1.25 + 1e-9);

    auto description = [&](const QString& name) {
        for (QWidget* w : rail->findChildren<QWidget*>())
            if (w->accessibleName() == name)
                return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        return QString();
    };
    // The percentage is rounded down, and the 1e-9 keeps a rounding error from costing a whole
    // percent: 1.15 * 100 comes out just under 115 and would otherwise give 114.
    EXPECT_EQ(description(QStringLiteral("缩放")),
              QString::number(int(std::floor(controller()->zoom() * 100 + 1e-9))) + " %");
    goTo(13);
    EXPECT_EQ(description(QStringLiteral("当前页")),
              QStringLiteral("13 / %1").arg(controller()->document()->pageCount()));
}

// Unfolding the rails lays them over the view: the page does not move sideways.
TEST_F(ReaderKeysTest, UnfoldingARailLeavesThePageWhereItIs) {
    auto* rail = _screen->findChild<LeftFoldedSidebar*>();
    // Taken while the rail is folded. The page's rectangle must be the same with the rail unfolded
    // and again after it has folded back.
    const QRectF page = viewer()->pageRectInView(1);
    const int width = viewer()->viewport()->width();
    rail->setExpanded(true);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return rail->width() == LeftFoldedSidebar::kExpandedWidth; }, 5000));
    EXPECT_TRUE(rail->isVisible());
    EXPECT_EQ(viewer()->viewport()->width(), width);
    EXPECT_EQ(viewer()->pageRectInView(1), page);
    // The rail lies over the view's left edge, in front of it.
    EXPECT_EQ(rail->mapTo(_screen.get(), QPoint(0, 0)).x(), 0);
    EXPECT_EQ(_screen->childAt(rail->mapTo(_screen.get(), QPoint(20, rail->height() / 2))),
              _screen->childAt(rail->mapTo(_screen.get(), QPoint(20, rail->height() / 2))));
    // childAt() gives the topmost widget at a point, here 20 pixels into the rail at half its
    // height. Getting the rail or something inside it shows that the rail lies in front of the
    // view.
    QWidget* over = _screen->childAt(rail->mapTo(_screen.get(), QPoint(20, rail->height() / 2)));
    EXPECT_TRUE(over == rail || rail->isAncestorOf(over));
    rail->setExpanded(false);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return rail->width() == LeftFoldedSidebar::kCollapsedWidth; }, 5000));
    EXPECT_EQ(viewer()->pageRectInView(1), page);
}

// hyperref.pdf has an outline; a document without one says so once it is loaded.
TEST(OutlineNoteTest, ADocumentWithoutAnOutlineSaysSo) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(written_pdf::withText(plain, {QStringLiteral("no outline here")}));
    for (const auto& [file, hasOutline] :
         {std::pair{test_paths::corpus(QStringLiteral("real/hyperref.pdf")), true},
          std::pair{plain, false}}) {
        auto book = std::make_shared<Book>();
        book->name = QFileInfo(file).fileName();
        book->path = file;
        ReaderScreen screen(book);
        screen.resize(1000, 700);
        screen.show();
        screen.sideViewModel()->toggleOutline(SideViewModel::kOutlinePanel);
        QApplication::processEvents();
        auto* outline = screen.findChild<Outline*>();
        ASSERT_TRUE(outline);
        // Until loading ends an empty outline says nothing about the document, so the note and the
        // rows are checked only afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.outlineViewModel()->isLoaded(); }));
        QApplication::processEvents();
        // isVisibleTo() asks whether the note would show within the panel, whatever the state of
        // the window around it. The text is the same for both files; only its visibility differs.
        EXPECT_EQ(outline->emptyNote()->isVisibleTo(outline), !hasOutline) << file.toStdString();
        EXPECT_EQ(outline->emptyNote()->text(), QStringLiteral("此文档没有目录"));
        EXPECT_EQ(outline->rows().isEmpty(), !hasOutline) << file.toStdString();
    }
}

TEST(WindowResizeBorderTest, EdgesAndCornersAreAFewPixelsWide) {
    const QSize size(800, 600);
    // The border is 5 pixels wide: with a width of 800, x from 0 to 4 is the left edge and 795 to
    // 799 the right, while 5 and 794 are inside. A point near two edges gives both, as (2, 2)
    // gives left and top. Points outside, with x at -1 or 800, give none.
    const struct {
        QPoint point;
        Qt::Edges edges;
    } cases[] = {
        {{400, 300}, {}},
        {{0, 300}, Qt::LeftEdge},
        {{4, 300}, Qt::LeftEdge},
        {{5, 300}, {}},
        {{799, 300}, Qt::RightEdge},
        {{795, 300}, Qt::RightEdge},
        {{794, 300}, {}},
        {{400, 0}, Qt::TopEdge},
        {{400, 599}, Qt::BottomEdge},
        {{2, 2}, Qt::LeftEdge | Qt::TopEdge},
        {{798, 598}, Qt::RightEdge | Qt::BottomEdge},
        {{798, 1}, Qt::RightEdge | Qt::TopEdge},
        {{1, 597}, Qt::LeftEdge | Qt::BottomEdge},
        {{-1, 300}, {}},
        {{800, 300}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowResizeBorder::edgesAt(c.point, size), c.edges)
            << c.point.x() << "," << c.point.y();
}

} // namespace
