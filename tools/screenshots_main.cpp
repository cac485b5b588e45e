// Renders the main screens offscreen into PNG files, so anyone can look at them. Runs in a
// private home directory: the user's own shelf and preferences are never touched.
#include "app/app_scope.h"
#include "app/my_app.h"
#include "ui/home/book_card.h"
#include "ui/home/bookshelf_widget.h"
#include "ui/home/cover.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/pdf_tools_screen.h"
#include "ui/settings/chat_settings_section.h"
#include "ui/settings/settings_screen.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "ui/viewer/widgets/rsb/ai_chat_view.h"
#include "ui/viewer/widgets/rsb/chat_composer.h"
#include "ui/viewer/widgets/rsb/chat_controller.h"
#include "ui/viewer/widgets/rsb/r_side_bar.h"
#include "utils/file_utils.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace {

void settle(int ms = 200) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents();
        QThread::msleep(5);
    }
}

bool save(QWidget& window, const QDir& dir, const QString& name) {
    settle();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

void fillShelf() {
    DashboardViewModel* shelf = AppScope::dashboardViewModel();
    const QDir corpus(QStringLiteral(LEKTO_CORPUS_DIR "/real"));
    for (const QString& file : corpus.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        auto book = std::make_shared<Book>();
        book->path = corpus.filePath(file);
        book->name = file.section('.', 0, 0);
        book->md5 = FileUtils::md5OfFile(book->path).value_or(QString());
        book->fileSize = QString::number(QFileInfo(book->path).size());
        shelf->addBook(book);
    }
    // A book whose file has gone since it was added.
    auto gone = std::make_shared<Book>();
    gone->path = QStringLiteral("/nowhere/旧笔记.pdf");
    gone->name = QStringLiteral("旧笔记");
    gone->md5 = QStringLiteral("00000000000000000000000000000000");
    shelf->addBook(gone);
}

void waitForCovers(QWidget& window) {
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        settle(100);
        const auto cards = window.findChildren<BookCard*>();
        if (std::none_of(cards.begin(), cards.end(),
                         [](BookCard* c) { return c->cover()->isLoading(); }))
            return;
    }
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(var);
    QApplication app(argc, argv);
    MyApp::configureApplication();
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(dir.path());

    MyApp window;
    window.showCentred();
    bool ok = save(window, dir, QStringLiteral("home-empty"));

    fillShelf();
    waitForCovers(window);
    ok = save(window, dir, QStringLiteral("home-shelf")) && ok;

    auto* tabs = NewTabbedViewController::_instance();
    BookPtr manual;
    for (const BookPtr& book : AppScope::dashboardViewModel()->books())
        if (book->name == QLatin1String("pgfmanual"))
            manual = book;
    if (manual) {
        manual->lastReadPage = 12;
        ReaderScreen* reader = nullptr;
        tabs->addTab([&] { return reader = new ReaderScreen(manual); }, manual->name);
        settle(1500);
        ok = save(window, dir, QStringLiteral("reader")) && ok;
        reader->readerViewModel()->setDoublePageMode(true);
        reader->sideViewModel()->toggleOutline(0);
        settle(300);
        // Both pages of the row in view: the document-width zoom stop.
        PdfView* view = reader->pdfViewer();
        view->setZoom(view->zoomStops().value(1), std::nullopt);
        settle(1500);
        ok = save(window, dir, QStringLiteral("reader-double-outline")) && ok;

        // The chat panel with a short conversation, filled in as if the service had answered.
        reader->sideViewModel()->toggleOutline(0);
        reader->sideViewModel()->toggleROutline(SideViewModel::kChatPanel);
        if (auto* chat = qobject_cast<AiChatView*>(reader->rightPanel()->currentPanel())) {
            ChatController* conversation = chat->chatController();
            const QDateTime now = QDateTime::currentDateTime();
            conversation->insertMessage(QStringLiteral("user123"), now,
                                        QStringLiteral("TikZ 里的 node 是什么？"), true);
            conversation->insertMessage(
                QStringLiteral("ai_assistant"), now,
                QStringLiteral("**node** 是放在路径上某一点的一段文字或形状，例如：\n\n"
                               "- `\\node at (0,0) {A};` 在原点放一个 A\n"
                               "- 形状由 `draw`、`circle` 等选项决定"),
                true);
            chat->composer()->input()->insertPlainText(QStringLiteral("居中是相对什么？"));
        }
        ok = save(window, dir, QStringLiteral("reader-ai-chat")) && ok;
    }
    tabs->addTab([] { return new QLabel(QStringLiteral("第二个标签")); },
                 QStringLiteral("示例文档"));
    ok = save(window, dir, QStringLiteral("second-tab")) && ok;

    tabs->addTab([] { return new PDFToolsScreen; }, QStringLiteral("PDF 工具"));
    ok = save(window, dir, QStringLiteral("PDFToolsScreen")) && ok;
    tabs->addTab([] { return new PDFMergeScreen; }, PDFMergeScreen::tabLabel);
    ok = save(window, dir, QStringLiteral("PDFMergeScreen")) && ok;
    tabs->addTab([] { return new PDFExtractScreen; }, PDFExtractScreen::tabLabel);
    ok = save(window, dir, QStringLiteral("PDFExtractScreen")) && ok;
    SettingsScreen::open();
    ok = save(window, dir, QStringLiteral("SettingsScreen")) && ok;
    SettingsScreen::open(ChatSettingsSection::kTitle);
    settle(SettingsScreen::kScrollDurationMs + 200);
    ok = save(window, dir, QStringLiteral("SettingsScreen-ai")) && ok;
    return ok ? 0 : 1;
}
