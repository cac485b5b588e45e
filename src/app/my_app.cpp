#include "app/my_app.h"

#include "app/qt_translations.h"
#include "app/window_resize_border.h"
#include "app/workspace_tabs.h"
#include "data/app_settings.h"
#include "data/window_placement.h"
#include "ui/common/app_theme.h"
#include "ui/common/bound_shortcut.h"
#include "ui/common/button_accessible.h"
#include "ui/common/deferred_content.h"
#include "ui/common/icons.h"
#include "ui/common/short_message.h"
#include "ui/common/window_manager.h"
#include "ui/home/book_opener.h"
#include "ui/home/vm/app_scope.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/tabs/new_tabbed_view.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/logger.h"
#include "utils/startup_trace.h"
#include "utils/work_pool.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>

namespace {
constexpr QSize kWindowSize(1100, 700);
// How much of a restored window must lie on a screen for the user to take hold of it.
constexpr int kGrip = 100;

} // namespace

void MyApp::configureApplication() {
    QApplication::setOrganizationName(QStringLiteral("Lekto"));
    QApplication::setApplicationName(QStringLiteral("Lekto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lekto"));
    const AppSettings settings = AppSettings::load();
    StartupTrace::mark("settings read");
    installInterfaceLanguage(settings.language);
    StartupTrace::mark("translations");
    QApplication::setStyle(QStringLiteral("Fusion"));
    StartupTrace::mark("style");
    AppTheme::apply(settings.darkTheme() ? AppTheme::darkTheme : AppTheme::lightTheme);
    StartupTrace::mark("theme");
    // The interface is Chinese: Noto Sans CJK first, so Han characters never fall back to a
    // font that happens to cover them poorly.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans")});
    font.setPixelSize(14);
    QApplication::setFont(font);
    StartupTrace::mark("interface font");
    // Qt reads the list of every installed font at the first use of any, tens of milliseconds
    // with the CJK families: on a worker, with the icon font before it, while the window is made.
    (void)QtConcurrent::run(workPool(), [] {
        Icons::load();
        (void)QFontDatabase::families();
        StartupTrace::mark("fonts listed (worker)");
    });
    // Qt's accessibility bridge connects to the session bus at the first widget that gives its
    // name, and waits for it; where none runs, one is started first (tens of milliseconds).
    // Connected on a worker from now, the bus is there, or nearly, when the widgets ask.
    (void)QtConcurrent::run(workPool(), [] {
        (void)QDBusConnection::sessionBus();
        StartupTrace::mark("session bus (worker)");
    });
    installButtonAccessibility();
    WorkspaceTabs::install();
    StartupTrace::mark("accessibility and tab requests");
}

MyApp::MyApp(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , _windowManager(new WindowManager(this))
    , _workspace(new NewTabbedView(_windowManager, this))
    , _opener(new BookOpener(AppScope::dashboardViewModel(), this, this))
    , _pickFile(BookOpener::pickPdf) {
    setWindowTitle(QStringLiteral("Lekto"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_workspace);
    resize(kWindowSize);
    new WindowResizeBorder(this);
    // Reading positions live in memory until the shelf is written: write it whenever a tab
    // closes and when the window closes, so quitting never loses where the user stopped.
    connect(NewTabbedViewController::_instance()->controller(), &TabController::tabClosed, this,
            [] { AppScope::dashboardViewModel()->saveShelf(); });
    // What the shelf has to say (unreadable, not saved) is said over the window, whichever tab
    // is shown and whether or not the home tab has been made yet.
    connect(AppScope::dashboardViewModel(), &DashboardViewModel::noticeRaised, this,
            [this](const QString& message) { ShortMessage::showMessage(this, message); });

    // F11 toggles full screen; Escape leaves it, and is left to the screens otherwise.
    QShortcut* fullScreen = boundShortcut(QStringLiteral("fullScreen"), this);
    connect(fullScreen, &QShortcut::activated, _windowManager, &WindowManager::toggleFullScreen);
    auto* leaveFullScreen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leaveFullScreen->setEnabled(false);
    connect(leaveFullScreen, &QShortcut::activated, _windowManager,
            &WindowManager::toggleFullScreen);
    connect(_windowManager, &WindowManager::fullScreenChanged, leaveFullScreen,
            &QShortcut::setEnabled);
    connect(boundShortcut(QStringLiteral("openFile"), this), &QShortcut::activated, this,
            &MyApp::_pickAndOpen);
}

void MyApp::closeEvent(QCloseEvent* event) {
    AppScope::dashboardViewModel()->saveShelf();
    // A maximised or full-screen window keeps the frame it goes back to.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (const auto failed = WindowPlacement{normal ? geometry() : normalGeometry(),
                                            bool(windowState() & Qt::WindowMaximized)}
                                .save())
        logger().warning(QStringLiteral("window placement not saved: ") + *failed);
    QWidget::closeEvent(event);
}

void MyApp::paintEvent(QPaintEvent* event) {
    StartupTrace::mark("window painted");
    QWidget::paintEvent(event);
}

void MyApp::openFiles(const QList<BookToOpen>& books) {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    _windowManager->focus();
    _opener->openFiles(books);
    // The shelf waits for the first page of a book opened now, unless it is shown before.
    NewTabbedViewController* tabs = NewTabbedViewController::_instance();
    const TabController* controller = tabs->controller();
    DeferredContent* home = tabs->home();
    const auto* reader =
        qobject_cast<ReaderScreen*>(controller->tabs().value(controller->selectedIndex()).content);
    if (home && !home->isBuilt() && reader)
        home->buildAfter(reader->pdfViewer(), &PdfView::firstPagesShown);
}

void MyApp::showCentred() {
    setWindowState(Qt::WindowNoState);
    resize(kWindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), kWindowSize);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    _windowManager->show();
    _windowManager->focus();
}

void MyApp::showAsLastClosed() {
    const std::optional<WindowPlacement> placement = WindowPlacement::load();
    // The screen that shows enough of the frame to take hold of it.
    const QScreen* screen = nullptr;
    for (const QScreen* candidate : QGuiApplication::screens()) {
        const QRect shown =
            placement ? candidate->availableGeometry() & placement->geometry : QRect();
        if (!screen && shown.width() >= kGrip && shown.height() >= kGrip)
            screen = candidate;
    }
    if (!screen) {
        showCentred();
    } else {
        // Cut down to the screen and moved onto it, as it may have changed since.
        const QRect available = screen->availableGeometry();
        QRect frame = placement->geometry;
        frame.setSize(frame.size().boundedTo(available.size()));
        frame.moveLeft(std::clamp(frame.left(), available.left(),
                                  available.left() + available.width() - frame.width()));
        frame.moveTop(std::clamp(frame.top(), available.top(),
                                 available.top() + available.height() - frame.height()));
        setWindowState(Qt::WindowNoState);
        setGeometry(frame);
        _windowManager->show();
        _windowManager->focus();
    }
    if (placement && placement->maximized)
        _windowManager->maximize();
}

void MyApp::runStartupAction(const QString& startupAction) {
    if (startupAction == QStringLiteral("打开最后阅读的文档")) {
        _opener->openLastRead();
    } else if (startupAction == QStringLiteral("显示打开文件对话框")) {
        _pickAndOpen();
    }
}

void MyApp::_pickAndOpen() {
    const QString picked = _pickFile(this);
    if (!picked.isEmpty())
        openFiles({BookToOpen{QFileInfo(picked).absoluteFilePath()}});
}
