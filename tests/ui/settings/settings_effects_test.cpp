/*
 * Checks that settings take effect where the user meets them: theme colours, the question before
 * unsaved changes are lost, shortcuts, the layout of newly opened books, page turning and the
 * startup action. Settings are changed through the settings screen or saved directly as
 * AppSettings, and the result is read from open widgets, the tab controller or the stored
 * settings. Theme, preferences and tabs are shared by the whole process, so a test that leaves
 * them changed has to put them back. The opening helpers return widgets that are already shown,
 * because input and pixel checks depend on that.
 */
#include "app/my_app.h"
#include "data/app_settings.h"
#include "data/repositories/book_repository.h"
#include "ui/common/app_theme.h"
#include "ui/common/short_message.h"
#include "ui/home/vm/app_scope.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/settings/chat_settings_section.h"
#include "ui/settings/settings_screen.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/custom_text_selection_controls.h"
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"
#include "ui/viewer/widgets/lsb/outline.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "ui/viewer/widgets/rsb/chat_bubble.h"
#include "ui/viewer/widgets/rsb/right_sidebar.h"
#include "ui/viewer/widgets/top_bar.h"
#include "utils/preferences.h"

#include "support/settings_test_fixture.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// WCAG contrast ratio of two opaque colours.
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance, from 0 for black to 1 for white: each channel is made linear and then
    // weighted, green most and blue least.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            // Dark values lie on a straight segment: 0.02 gives 0.02 / 12.92, about 0.0015. Above
            // the threshold the power curve applies.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter and the result is at
    // least 1. White on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using SettingsEffectsTest = SettingsTestFixture;

// Opens the settings tab as the home screen does and shows it on its own.
SettingsScreen* openSettings() {
    SettingsScreen::open();
    auto* tabs = NewTabbedViewController::_instance()->controller();
    // Null when the tab holds something else; callers check before using the screen.
    auto* screen = qobject_cast<SettingsScreen*>(tabs->tabs()[tabs->indexOf("设置")].content);
    if (screen) {
        // The screen becomes a window of its own here, without the main window around it, so that
        // clicks have a native window to go through.
        screen->resize(1100, 700);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
    }
    return screen;
}

TEST(AppThemeTest, EachSchemeKeepsItsTextReadableOnItsSurfaces) {
    using Role = QColor ColorScheme::*;
    // Pointers to members, so one list of text and background pairs serves both schemes.
    const QList<std::pair<Role, Role>> pairs = {
        {&ColorScheme::onSurface, &ColorScheme::surface},
        {&ColorScheme::onSurface, &ColorScheme::surfaceContainerLowest},
        {&ColorScheme::onSurface, &ColorScheme::surfaceContainerHighest},
        {&ColorScheme::onSurfaceVariant, &ColorScheme::surfaceContainer},
        {&ColorScheme::primary, &ColorScheme::surfaceContainerLowest},
        {&ColorScheme::onPrimary, &ColorScheme::primary},
        {&ColorScheme::error, &ColorScheme::surfaceContainerLowest},
        {&ColorScheme::onInverseSurface, &ColorScheme::inverseSurface},
    };
    for (const ColorScheme* scheme : {&AppTheme::lightTheme, &AppTheme::darkTheme}) {
        for (const auto& [text, back] : pairs) {
            // An unset colour reads as black and could pass the contrast check on a light surface.
            ASSERT_TRUE((scheme->*text).isValid());
            // 4.5 is the WCAG AA minimum for text of normal size.
            EXPECT_GE(contrast(scheme->*text, scheme->*back), 4.5)
                << (scheme->dark ? "dark " : "light ") << (scheme->*text).name().toStdString()
                << " on " << (scheme->*back).name().toStdString();
        }
    }
    EXPECT_FALSE(AppTheme::lightTheme.dark);
    EXPECT_TRUE(AppTheme::darkTheme.dark);
    // Contrast alone would also accept a light scheme in the dark one's place. Lightness runs from
    // 0 to 255.
    EXPECT_LT(AppTheme::darkTheme.surface.lightness(), 50);
}

TEST_F(SettingsEffectsTest, SavingTheDarkThemeRecoloursTheOpenScreensAtOnce) {
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // This same label is looked at after every switch, so it has to be recoloured in place; a
    // rebuilt screen would not do.
    auto* title = WidgetDriver::find<QLabel>(screen, "常规设置");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), AppTheme::lightTheme.primary);

    WidgetDriver::click(WidgetDriver::find<QAbstractButton>(screen, "深色"));
    // Chosen but not saved: nothing changes yet.
    EXPECT_FALSE(AppTheme::current().dark);
    WidgetDriver::click(WidgetDriver::find<QPushButton>(screen, "保存设置"));

    EXPECT_TRUE(AppTheme::current().dark);
    // The application palette covers widgets that set no colours themselves; the screen and its
    // title are checked separately below.
    const QPalette app = QApplication::palette();
    EXPECT_EQ(app.color(QPalette::Window), AppTheme::darkTheme.surface);
    EXPECT_EQ(app.color(QPalette::Text), AppTheme::darkTheme.onSurface);
    EXPECT_EQ(app.color(QPalette::Base), AppTheme::darkTheme.surfaceContainerLowest);
    EXPECT_EQ(screen->palette().color(QPalette::Window),
              AppTheme::darkTheme.surfaceContainerLowest);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), AppTheme::darkTheme.primary);

    // Switching back shows that recolouring works in both directions, and it leaves the light
    // theme for later tests.
    WidgetDriver::click(WidgetDriver::find<QAbstractButton>(screen, "浅色"));
    WidgetDriver::click(WidgetDriver::find<QPushButton>(screen, "保存设置"));
    EXPECT_FALSE(AppTheme::current().dark);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), AppTheme::lightTheme.primary);
}

// The question is a top-level window, not a child of the tab, so it is searched for among those.
// Hidden boxes are passed over, and null means that nothing is being asked.
QMessageBox* openQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

TEST_F(SettingsEffectsTest, LeavingWithUnsavedChangesAsksToSaveDiscardOrStay) {
    struct Case {
        QString answer;
        bool left;
        QString stored; // the stored theme afterwards
        QString shown;  // the screen's theme afterwards
    };
    // Starting from the light theme with dark chosen: cancelling stays on the tab and keeps the
    // choice unsaved, discarding leaves and puts the screen back to light, saving leaves with dark
    // both stored and shown.
    const Case cases[] = {
        {"取消", false, "浅色", "深色"},
        {"放弃", true, "浅色", "浅色"},
        {"保存", true, "深色", "深色"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // Each case starts from default settings and a fresh workspace, whatever the previous
        // answer stored.
        openPreferences()->clear();
        NewTabbedViewController::resetInstance();
        auto* workspace = NewTabbedViewController::_instance();
        QPointer<SettingsScreen> screen = openSettings();
        ASSERT_FALSE(screen.isNull());
        const int index = workspace->controller()->indexOf("设置");

        // Nothing changed: the tab is left without a question.
        workspace->selectTab(0);
        EXPECT_EQ(openQuestion(), nullptr);
        workspace->selectTab(index);

        WidgetDriver::click(WidgetDriver::find<QAbstractButton>(screen, "深色"));
        workspace->selectTab(0);
        QMessageBox* box = openQuestion();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "保存更改？");
        // The switch is held back while the question is open; the old tab stays selected until an
        // answer comes.
        EXPECT_EQ(workspace->controller()->selectedIndex(), index);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == c.answer)
                b->click();
        // Deferred deletes are sent explicitly, so that the answered box is gone before the state
        // is read.
        WidgetDriver::flushDeletes();
        EXPECT_EQ(workspace->controller()->selectedIndex(), c.left ? 0 : index);
        EXPECT_EQ(AppSettings::load().theme, c.stored);
        EXPECT_EQ(screen->options().theme, c.shown);
        // Changes stay pending only when the answer was to remain on the tab.
        EXPECT_EQ(screen->hasUnsavedChanges(), !c.left);
        // A box still open, for example because no button had the expected text, must not be
        // mistaken for the next case's question.
        if (QMessageBox* left = openQuestion())
            left->reject();
        // Saving applied the dark theme to the whole process, so light is put back.
        AppTheme::apply(AppTheme::lightTheme);
    }
}

TEST_F(SettingsEffectsTest, ClosingTheTabWithUnsavedChangesAsksToo) {
    auto* workspace = NewTabbedViewController::_instance();
    QPointer<SettingsScreen> screen = openSettings();
    ASSERT_FALSE(screen.isNull());
    const int index = workspace->controller()->indexOf("设置");
    WidgetDriver::click(WidgetDriver::find<QAbstractButton>(screen, "连续"));
    // False because the tab cannot close before the question is answered; saving then closes it
    // without a second call.
    EXPECT_FALSE(workspace->closeTab(index));
    QMessageBox* box = openQuestion();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons())
        if (b->text() == "保存")
            b->click();
    // The screen goes through a deferred delete, and only after that does the QPointer turn null.
    WidgetDriver::flushDeletes();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(workspace->controller()->indexOf("设置"), -1);
    EXPECT_EQ(AppSettings::load().readingMode, "连续");
}

TEST_F(SettingsEffectsTest, AReboundShortcutWorksAndATakenKeyIsRefused) {
    // The real main window is needed here, since the shortcuts under test act on it.
    MyApp window;
    window.showCentred();
    // Shortcuts fire only in the active window, and the platform may not activate this one by
    // itself.
    QApplication::setActiveWindow(&window);
    auto* workspace = NewTabbedViewController::_instance();
    workspace->addTab([] { return new SettingsScreen; }, "设置");
    auto* tabs = workspace->controller();
    auto* screen = qobject_cast<SettingsScreen*>(tabs->tabs()[tabs->indexOf("设置")].content);
    ASSERT_NE(screen, nullptr);
    QApplication::processEvents();

    // Rebinds one action as the user does: press its edit button, type the keys into the field
    // that appears, then let the field be removed. A failed ASSERT leaves only this lambda, not
    // the test.
    const auto capture = [&](const QString& action, QKeyCombination keys) {
        WidgetDriver::click(WidgetDriver::find<QAbstractButton>(screen, "修改 " + action));
        auto* field = screen->findChild<QKeySequenceEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->accessibleName(), action + "的快捷键");
        QTest::keyClick(field, keys.key(), keys.keyboardModifiers());
        WidgetDriver::flushDeletes();
        QApplication::processEvents();
    };
    capture("全屏模式", Qt::Key_F12);
    // options() gives the choices on the screen, which are not in force until they are saved.
    EXPECT_EQ(screen->options().shortcuts.keys("fullScreen"), QKeySequence(Qt::Key_F12));
    // Ctrl+O opens files: refused, with a message, and highlighting keeps Ctrl+H.
    capture("高亮文本", Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(screen->options().shortcuts.keys("highlight"), QKeySequence(Qt::CTRL | Qt::Key_H));
    auto* message = window.findChild<ShortMessage*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "快捷键 Ctrl+O 已用于“打开文件”");

    // Not saved yet: F11 still toggles full screen.
    QTest::keyClick(&window, Qt::Key_F11);
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    // The second press returns the window to normal, so the checks after saving start from a known
    // state.
    QTest::keyClick(&window, Qt::Key_F11);
    WidgetDriver::click(WidgetDriver::find<QPushButton>(screen, "保存设置"));
    QTest::keyClick(&window, Qt::Key_F11);
    // The old key must have no effect once the new one is saved; if it still worked, the window
    // would be full screen now.
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(AppSettings::load().shortcuts.keys("fullScreen"), QKeySequence(Qt::Key_F12));
}

TEST_F(SettingsEffectsTest, AddingAShortcutOffersTheActionsWithoutOne) {
    AppSettings stored;
    // An empty key sequence takes the shortcut away, and nullopt means that the change was
    // accepted.
    ASSERT_EQ(stored.shortcuts.bind("openFile", QKeySequence()), std::nullopt);
    ASSERT_EQ(stored.save(), std::nullopt);
    SettingsScreen* screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // An action without a shortcut has no edit button, so the add menu is the way to reach it.
    EXPECT_EQ(WidgetDriver::find<QAbstractButton>(screen, "修改 打开文件"), nullptr);
    auto* add = WidgetDriver::find<QPushButton>(screen, "添加自定义快捷键");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(add->menu(), nullptr);
    // Emitted by hand, so that the menu is prepared as if opened, without a popup that would grab
    // the input.
    Q_EMIT add->menu()->aboutToShow();
    QStringList offered;
    for (QAction* action : add->menu()->actions())
        offered << action->text();
    // The whole list is compared, so an action that already has a shortcut must not be offered.
    EXPECT_EQ(offered, QStringList{"打开文件"});
    add->menu()->actions().first()->trigger();
    QApplication::processEvents();
    // Choosing an entry leads to the same kind of capture field as an edit button.
    auto* field = screen->findChild<QKeySequenceEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    WidgetDriver::flushDeletes();
    QApplication::processEvents();
    EXPECT_EQ(screen->options().shortcuts.keys("openFile"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // With keys assigned the action has its edit button back, even before saving.
    EXPECT_NE(WidgetDriver::find<QAbstractButton>(screen, "修改 打开文件"), nullptr);
}

// Builds a book in memory only; nothing is stored until a test saves it. Pages count from 1, and 0
// is used for a book that was never opened.
BookPtr corpusBook(const QString& file, int lastReadPage) {
    auto book = std::make_shared<Book>();
    book->md5 = QStringLiteral("00000000000000000000000000000000");
    book->name = QFileInfo(file).completeBaseName();
    book->path = test_paths::corpus(QStringLiteral("real/") + file);
    book->lastReadPage = lastReadPage;
    return book;
}

// A reader for `book` with `settings` saved, shown once its document is open.
std::unique_ptr<ReaderScreen> openReader(const AppSettings& settings, const BookPtr& book) {
    // Saved before the reader is built, because a reader takes its starting layout from the stored
    // settings.
    EXPECT_EQ(settings.save(), std::nullopt);
    auto screen = std::make_unique<ReaderScreen>(book);
    screen->resize(1000, 700);
    screen->show();
    // The document opens in the background. After a timeout the reader is still returned, with the
    // failure recorded, so its document may then be null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->pdfViewer()->document() != nullptr; }, 15000));
    QApplication::processEvents();
    return screen;
}

AppSettings continuousLayout() {
    AppSettings settings;
    settings.readingMode = QStringLiteral("连续");
    return settings;
}

TEST_F(SettingsEffectsTest, ANewlyOpenedBookStartsFromTheSavedLayoutZoomAndColour) {
    // Continuous layout at the default zoom setting gives the measure for 100 %. All readers here
    // get the same window size, so their zooms can be compared.
    const auto usual = openReader(continuousLayout(), corpusBook("hyperref.pdf", 1));
    const double usualZoom = usual->pdfViewer()->zoom();

    struct Case {
        QString mode;
        int zoom;
        // Opaque ARGB, so it can be compared directly with the colours the view models return.
        QRgb color;
        bool doublePage;
        bool singlePage; // one page at a time, fitted to the view at 100 %
    };
    const Case cases[] = {
        {"双页", 150, 0xFF42A5F5, true, false},
        {"连续", 70, 0xFF78909C, false, false},
        {"单页", 100, 0xFFEF5350, false, true},
        {"单页", 150, 0xFF66BB6A, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        AppSettings settings;
        settings.readingMode = c.mode;
        settings.zoomLevel = c.zoom;
        settings.annotationColor = QColor::fromRgba(c.color);
        const auto reader = openReader(settings, corpusBook("hyperref.pdf", 1));
        CustomPdfViewer* view = reader->pdfViewer();
        // The mode is held by both the view model and the viewer, and the two must agree.
        EXPECT_EQ(reader->readerViewModel()->isDoublePageMode(), c.doublePage);
        EXPECT_EQ(view->isDoublePageMode(), c.doublePage);
        EXPECT_EQ(reader->readerViewModel()->isSinglePageMode(), c.singlePage);
        EXPECT_EQ(view->isSinglePageMode(), c.singlePage);
        // The percentage is relative to the layout. Double page at 150 expects 1.5 times the usual
        // zoom and continuous at 70 expects 0.7 times, while single page starts from minZoom(), so
        // 100 there is exactly the fitted page.
        const double expected = (c.singlePage ? view->minZoom() : usualZoom) * c.zoom / 100.0;
        EXPECT_NEAR(view->zoom(), expected, 1e-6);
        // The one saved colour sets the pen, the marker and the highlight alike.
        EXPECT_EQ(reader->drawingViewModel()->penColor(), c.color);
        EXPECT_EQ(reader->drawingViewModel()->markerColor(), c.color);
        EXPECT_EQ(reader->markerViewModel()->markupColor(MarkerType::highlight), c.color);
    }
}

TEST_F(SettingsEffectsTest, GoingToAPageSlidesFadesOrJumpsAsChosen) {
    struct Case {
        QString animation;
        QString mode;
        bool movedAtOnce;
        bool fades;
    };
    // One page at a time never slides: the pages between are not there to slide through.
    const Case cases[] = {
        {"滑动", "连续", false, false},   {"淡入淡出", "连续", true, true},
        {"无动画", "连续", true, false},  {"滑动", "单页", true, false},
        {"淡入淡出", "单页", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.animation + " " + c.mode).toStdString());
        AppSettings settings;
        settings.pageTurnAnimation = c.animation;
        settings.readingMode = c.mode;
        const auto reader = openReader(settings, corpusBook("hyperref.pdf", 1));
        CustomPdfViewer* view = reader->pdfViewer();
        // The next page: a move of about a screen. Longer jumps land at once whatever is chosen.
        const double landing = c.mode == "单页" ? view->pageRectInView(1).top() : 0.0;
        // `landing` was measured before this move: in one-page mode page 2 must come to rest where
        // page 1 was, otherwise at the top edge of the view.
        view->goToPage(2);
        // Read straight after the call, before any events are handled: a slide has not arrived
        // yet, while a jump or a fade is already in place.
        EXPECT_EQ(std::abs(view->pageRectInView(2).top() - landing) < 1.0, c.movedAtOnce);
        // A fade is recognised by the label of this name that lies over the viewport while it
        // runs.
        EXPECT_EQ(view->viewport()->findChild<QLabel*>("crossFade") != nullptr, c.fades);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isNavigating(); }, 5000));
        // Every kind of animation must end in the same place, to within a pixel.
        EXPECT_NEAR(view->pageRectInView(2).top(), landing, 1.0);
        EXPECT_EQ(view->currentPage(), 2);
    }
}

// Whether the icon's glyph is drawn in `color` (the edges' blending aside).
bool iconIsIn(const QIcon& icon, int size, const QColor& color) {
    const QImage image = icon.pixmap(size, size).toImage();
    bool any = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Mostly transparent pixels are background or soft edges, whose colour says little
            // about the glyph.
            if (pixel.alpha() < 160)
                continue;
            any = true;
            // The largest difference in a single channel counts: 10 off in green alone is
            // accepted, 13 is not.
            const int off = std::max({std::abs(pixel.red() - color.red()),
                                      std::abs(pixel.green() - color.green()),
                                      std::abs(pixel.blue() - color.blue())});
            if (off > 12)
                return false;
        }
    // False for an icon with nothing drawn, which would otherwise pass for any colour.
    return any;
}

TEST_F(SettingsEffectsTest, AnOpenReaderAndItsPanelsFollowAChangeOfTheme) {
    const auto reader = openReader(AppSettings(), corpusBook("hyperref.pdf", 1));
    // The panels are opened before the theme changes, since the test is about widgets that already
    // have their colours.
    reader->sideViewModel()->toggleROutline(SideViewModel::kChatPanel);
    reader->sideViewModel()->toggleOutline(0);
    QApplication::processEvents();
    auto* greeting = reader->findChild<ChatBubble*>();
    ASSERT_NE(greeting, nullptr);
    ASSERT_NE(greeting->copyButton(), nullptr);

    // Applied directly, without the settings screen, so the reader has to follow the theme itself.
    AppTheme::apply(AppTheme::darkTheme);
    QApplication::processEvents();
    const ColorScheme& dark = AppTheme::darkTheme;
    // Painted surfaces: the paper's background and the rails beside it.
    const QImage view = reader->pdfViewer()->viewport()->grab().toImage();
    // This close to the corner the view shows its background and not the page.
    EXPECT_EQ(view.pixelColor(2, 2), dark.surfaceContainerLow);
    for (QWidget* rail : QList<QWidget*>{reader->findChild<LeftFoldedSidebar*>(),
                                         reader->findChild<RightSidebar*>()}) {
        ASSERT_NE(rail, nullptr);
        const QImage shown = rail->grab().toImage();
        // Sampled in the middle, just above the bottom edge and clear of the buttons: a rail 40
        // wide and 660 high is read at (20, 657).
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 3), dark.surfaceContainerLow)
            << rail->metaObject()->className();
    }
    auto* outline = reader->findChild<Outline*>();
    ASSERT_NE(outline, nullptr);
    const QImage list = outline->viewport()->grab().toImage();
    EXPECT_EQ(list.pixelColor(list.width() / 2, list.height() - 3), dark.surfaceContainerLowest);
    auto* bar = reader->findChild<TopBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->grab().toImage().pixelColor(1, 1), dark.surfaceContainerLowest);
    auto* selection = reader->findChild<CustomTextSelectionControls*>();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(
        iconIsIn(selection->button(QStringLiteral("复制"))->icon(), 18, dark.onSurfaceVariant));
    // Colours that the panels set once when they were built.
    EXPECT_EQ(greeting->textView()->palette().color(QPalette::Text), dark.onSurface);
    EXPECT_TRUE(iconIsIn(greeting->copyButton()->icon(), 14, dark.onSurface));
    auto* zoom = WidgetDriver::find<QLabel>(reader.get(), "缩放");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->palette().color(QPalette::WindowText), dark.onSurface);
    auto* previous = WidgetDriver::find<QAbstractButton>(reader.get(), "上一页");
    ASSERT_NE(previous, nullptr);
    EXPECT_TRUE(iconIsIn(previous->icon(), 16, dark.onSurface));
}

// Lines coloured by what they say (a failure in the error colour, a hint muted) keep saying it
// in the new theme's colours.
TEST_F(SettingsEffectsTest, MessagesShownBeforeAChangeOfThemeTakeItsColours) {
    ChatSettingsSection chat;
    bool shown = false;
    QObject::connect(&chat, &ChatSettingsSection::statusShown, [&] { shown = true; });
    chat.testButton()->click(); // no address: fails at once, without the network
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, 10000));
    // Never started; the result bar needs a runner, and this one is declared first so that it
    // outlives the bar.
    PdfToolRunner runner;
    ToolResultBar result(&runner);
    result.showError(QStringLiteral("无法写入"));
    PathChooserField path(QStringLiteral("选择文件夹"), PathChooserField::Mode::folder);
    auto* message = WidgetDriver::find<QLabel>(&result, "无法写入");
    auto* hint = path.findChild<QLabel*>();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(hint, nullptr);

    // Dark comes first because the widgets were built in the light theme, so both passes are real
    // changes. Ending on light also restores it for later tests.
    for (const ColorScheme* scheme : {&AppTheme::darkTheme, &AppTheme::lightTheme}) {
        AppTheme::apply(*scheme);
        SCOPED_TRACE(scheme->dark ? "dark" : "light");
        EXPECT_EQ(chat.statusLabel()->palette().color(QPalette::WindowText), scheme->error);
        EXPECT_EQ(message->palette().color(QPalette::WindowText), scheme->error);
        // mutedColor() is asked again after each change, so it gives the shade of the theme just
        // applied.
        EXPECT_EQ(hint->palette().color(QPalette::WindowText), FormStyle::mutedColor());
    }
}

struct StartupCase {
    QString action;
    QString openedTab; // empty: only the home tab
};

// WithParamInterface adds the parameter to a fixture that already has a base class of its own, so
// the settings set-up still runs for every case.
class StartupActionTest : public SettingsEffectsTest,
                          public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupActionTest, OpensWhatTheSettingSays) {
    // Two books read before, the later one at page 7, and one never opened.
    auto earlier = corpusBook("ctex.pdf", 3);
    const qint64 now = DateTime::now().microsecondsSinceEpoch();
    // The times are in microseconds: this book was read an hour ago and the next one a minute ago,
    // so "hyperref.pdf" is the last one read.
    earlier->lastReadTime = DateTime::fromMicrosecondsSinceEpoch(now - 3600'000'000);
    auto later = corpusBook("hyperref.pdf", 7);
    later->lastReadTime = DateTime::fromMicrosecondsSinceEpoch(now - 60'000'000);
    auto unread = corpusBook("source2e.pdf", 0);
    // Stored before the window exists, so that startup finds the books as it would after an
    // earlier run.
    BookRepository(QStringLiteral("bookshelf")).saveBooks({earlier, later, unread});

    MyApp window;
    int picked = 0;
    // Stands in for the file dialog, which would otherwise wait for a user, and counts how often
    // it is asked.
    window.setFilePicker([&](QWidget*) {
        ++picked;
        return test_paths::corpus(QStringLiteral("real/cnbook.pdf"));
    });
    window.showCentred();
    window.runStartupAction(GetParam().action);
    // The shelf is loaded after the action was requested, so opening the last-read book must work
    // in this order too.
    AppScope::dashboardViewModel()->loadBooks();
    QApplication::processEvents();

    auto* tabs = NewTabbedViewController::_instance()->controller();
    // The picker must be used once for the dialog setting and not at all for the others.
    EXPECT_EQ(picked, GetParam().action == "显示打开文件对话框" ? 1 : 0);
    if (GetParam().openedTab.isEmpty()) {
        EXPECT_EQ(tabs->count(), 1);
        return;
    }
    // The document's tab may appear only after some events, so it is waited for; 2 is the home tab
    // plus the book.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->count() == 2; }, 15000));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(QFileInfo(tabs->tabs()[1].documentPath).fileName(), GetParam().openedTab);
    // Only this book has a remembered page, and the reader must go there by itself.
    if (GetParam().openedTab == "hyperref.pdf") {
        auto* reader = qobject_cast<ReaderScreen*>(tabs->tabs()[1].content);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return reader->pdfViewer()->currentPage() == 7; }, 15000));
    }
}

// An empty second value stands for a start that stays on the home tab.
INSTANTIATE_TEST_SUITE_P(Actions, StartupActionTest,
                         ::testing::Values(StartupCase{"打开主页", ""},
                                           StartupCase{"打开最后阅读的文档", "hyperref.pdf"},
                                           StartupCase{"显示打开文件对话框", "cnbook.pdf"}));

} // namespace
