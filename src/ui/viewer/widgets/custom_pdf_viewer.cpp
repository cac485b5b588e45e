/*
 * Ties a PDF view to the reader model of its tab. Page changes and page turns go from the view to
 * the model, and the layout comes back from it through changed. The constructor sets up the view
 * and its connections and then opens the book; a protected file leads to a password dialog and
 * another open. Links are resolved against the book's own path and end in a new tab, a question to
 * the user or a message that the file is not there.
 */
#include "ui/viewer/widgets/custom_pdf_viewer.h"

#include "data/app_settings.h"

#include "pdf/pdf_text_searcher.h"
#include "ui/common/app_theme.h"

#include "ui/common/short_message.h"
#include "ui/common/tab_requests.h"
#include "ui/viewer/vm/file_link.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/link_confirm_dialog.h"
#include "ui/viewer/widgets/password_dialog.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/file_utils.h"
#include "utils/native_path.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cmath>

CustomPdfViewer::CustomPdfViewer(ReaderViewModel* reader, DocumentSession* session, QWidget* parent)
    : PdfView(reader->controller(), parent, session)
    , _reader(reader) {
    _applyPageMode();
    const AppSettings settings = AppSettings::load();
    // The setting is a percentage and the view takes a factor: 125 becomes 1.25.
    setInitialZoomFactor(settings.zoomLevel / 100.0);
    // The setting is stored as the words compared here, so they must match what is saved; any
    // other value gives the slide.
    setPageTurn(settings.pageTurnAnimation == QStringLiteral("无动画")     ? PageTurn::none
                : settings.pageTurnAnimation == QStringLiteral("淡入淡出") ? PageTurn::fade
                                                                           : PageTurn::slide);
    connect(reader, &ReaderViewModel::changed, this, &CustomPdfViewer::_applyPageMode);
    connect(reader->controller(), &PdfViewController::pageChanged, this,
            [this](std::optional<int> page) {
                // A change that carries no page leaves the book at the last page known.
                if (page)
                    _reader->setCurrentPage(*page);
            });
    connect(this, &PdfView::documentOpened, this, [this] {
        // The page count can be read only once the document is open.
        _reader->currentBook->totalPages = document()->pageCount();
        // Search matches are painted first, then whatever later layers add.
        PdfTextSearcher* searcher = _reader->textSearcher();
        addPagePainter(searchMatchPainter(*searcher));
        connect(searcher, &PdfTextSearcher::changed, viewport(), qOverload<>(&QWidget::update));
        connect(searcher, &PdfTextSearcher::currentMatchChanged, this, [this, searcher](int index) {
            // The signal can carry an index that stands for no match, such as -1, and then the
            // view stays where it is.
            if (index < 0 || index >= searcher->matches().size())
                return;
            // The match's line near the top of the view, with a little context above it.
            const PdfTextMatch& match = searcher->matches()[index];
            const double top = match.rects.isEmpty() ? 0.0 : match.rects.first().top();
            // A match sets only the height to go to, so x is passed as not-a-number. A line at 200
            // asks for 140; one at 40 would give -20 and is held at 0, the top of the page.
            goToDestination({match.pageNumber, QPointF(std::nan(""), std::max(0.0, top - 60))});
        });
    });
    connect(this, &PdfView::pageTurnRequested, reader,
            [this](int step) { step > 0 ? _reader->goToNextPage() : _reader->goToPreviousPage(); });
    connect(this, &PdfView::passwordRequired, this, [this](bool wrong) {
        // Not from inside the open's own notification: the dialog runs an event loop.
        QTimer::singleShot(0, this, [this, wrong] { _askPassword(wrong); });
    });
    setUrlHandler([this](const QString& url) { _openLink(url); });
    _applyRenderSettings(settings);
    connect(AppSettings::notifier(), &SettingsNotifier::saved, this,
            [this] { _applyRenderSettings(AppSettings::load()); });
    // This comes last, so that the handlers above are in place for whatever the open reports.
    openDocument(reader->currentBook->path, reader->currentBook->lastReadPage);
}

void CustomPdfViewer::_applyPageMode() {
    setDoublePageMode(_reader->isDoublePageMode());
    setSinglePageMode(_reader->isSinglePageMode());
}

void CustomPdfViewer::_applyRenderSettings(const AppSettings& settings) {
    // Widening to 64 bits comes before the multiplication, as an int would overflow from 2048 MiB
    // on.
    setRenderCacheBytes(qint64(settings.pageCacheMiB) * 1024 * 1024);
    setPrefetchPages(settings.preloadPages);
    setPageColours(settings.pageColoursToDraw());
}

void CustomPdfViewer::_askPassword(bool wrongBefore) {
    // The dialog and the new open use this one copy of the path, whatever happens while the dialog
    // runs.
    const QString path = _reader->currentBook->path;
    PasswordDialog dialog(QFileInfo(path).fileName(), wrongBefore, this);
    if (dialog.exec() != QDialog::Accepted)
        return; // the view keeps saying that the file is protected
    openDocument(path, _reader->currentBook->lastReadPage, dialog.password());
}

void CustomPdfViewer::_openLink(const QString& url) {
    // No target means that the link does not name a file, so the address goes to the user for
    // confirmation.
    const std::optional<FileLinkTarget> target = resolveFileLink(url, _reader->currentBook->path);
    if (!target) {
        LinkConfirmDialog::openAfterAsking(url, this);
        return;
    }
    // This comes before the split by type, so a missing PDF and any other missing file get the
    // same message.
    if (!NativePath::info(target->path).isFile) {
        ShortMessage::showMessage(this, tr("找不到文件：") + target->path);
        return;
    }
    if (target->isPdf())
        _openLinkedPdf(*target);
    else
        LinkConfirmDialog::openAfterAsking(QUrl::fromLocalFile(target->path).toString(), this);
}

void CustomPdfViewer::_openLinkedPdf(const FileLinkTarget& target) {
    // The lambdas below share the book, which keeps it alive until the digest is there and the tab
    // has been made.
    auto book = std::make_shared<Book>();
    book->path = target.path;
    book->name = QFileInfo(target.path).fileName();
    book->lastReadPage = target.page;
    // The tab needs the file's digest for its annotations; it is read off the UI thread.
    auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
    // Connected before setFuture, so that a quick finish is not missed. The watcher is a child of
    // the viewer, so if the viewer closes first no tab opens.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, book] {
        // This only schedules the deletion, so the result can still be read on the next line.
        watcher->deleteLater();
        const std::optional<QString> md5 = watcher->result();
        if (!md5) {
            ShortMessage::showMessage(this, tr("无法读取文件：") + book->path);
            return;
        }
        book->md5 = *md5;
        // The screen is made inside the function passed on, by which time the book has its digest.
        TabRequests::installed()->openScreen([book] { return new ReaderScreen(book); }, book->name);
    });
    watcher->setFuture(FileUtils::calculateFileHash(target.path));
}
