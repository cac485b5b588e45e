/*
 * Opens a tab's document on a worker and owns the objects that read it. Each request comes back
 * through the future watcher to _finished(), which drops the previous document's helpers and then
 * either reports a failure or builds a new set around the shared document. Render options are kept
 * outside the service, so they carry over from one document to the next.
 */
#include "ui/viewer/vm/document_session.h"

#include "ui/viewer/vm/document_opening.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/page_recognition.h"
#include "ui/viewer/vm/page_size_loader.h"
#include "ui/viewer/vm/pdf_comment_store.h"
#include "utils/startup_trace.h"
#include "utils/work_pool.h"

#include <QtConcurrent>

DocumentSession::DocumentSession(QObject* parent)
    : QObject(parent) {
    connect(&_opening, &QFutureWatcherBase::finished, this, &DocumentSession::_finished);
}

DocumentSession::~DocumentSession() {
    // Workers may hold the document through shared pointers of their own, so letting go of this
    // one would not stop them.
    if (_document)
        _document->abort();
}

void DocumentSession::open(const QString& path, int firstPage, const QString& password) {
    _password = password;
    // The watcher follows one future at a time: if open() is called again before the first ends,
    // only the later result reaches _finished().
    _opening.setFuture(QtConcurrent::run(
        workPool(), [path, password, firstPage = std::max(1, firstPage)]() -> Opened {
            try {
                return {openForReading(path, password, firstPage), PdfError::Kind::other, {}};
            } catch (const PdfError& e) {
                return {nullptr, e.kind(), e.message()};
            } catch (const std::exception& e) {
                return {nullptr, PdfError::Kind::other, QString::fromUtf8(e.what())};
            }
        }));
}

void DocumentSession::_close() {
    // Recognition goes first, because the handler of its signal uses `_content`.
    delete _recognition;
    _recognition = nullptr;
    delete _content;
    _content = nullptr;
    delete _sizes;
    _sizes = nullptr;
    delete _comments;
    _comments = nullptr;
    _renderService.reset();
    _document.reset();
}

void DocumentSession::_finished() {
    StartupTrace::mark("document opened");
    const Opened result = _opening.result();
    _close();
    if (!result.document) {
        Failure failure;
        failure.kind = result.kind == PdfError::Kind::passwordProtected
                           ? Failure::Kind::passwordNeeded
                       : result.kind == PdfError::Kind::wrongPassword ? Failure::Kind::wrongPassword
                                                                      : Failure::Kind::unreadable;
        failure.message = result.error.isEmpty() ? tr("无法打开文档") : result.error;
        Q_EMIT failed(failure);
        return;
    }
    _document = result.document;
    _renderService = std::make_unique<PdfRenderService>(_document, _renderOptions);
    _content = new PageContentLoader(_document, this);
    _sizes = new PageSizeLoader(_document, this);
    _recognition = new PageRecognition(_document, this);
    connect(_recognition, &PageRecognition::pageTextChanged, this, [this](int page) {
        // The reload is asked for before the signal goes on, so that listeners turning to the
        // content loader do not come ahead of it.
        _content->reload(page);
        Q_EMIT pageTextChanged(page);
    });
    _comments = new PdfCommentStore(_document, this);
    Q_EMIT opened();
}

void DocumentSession::setRenderCacheBytes(qint64 bytes) {
    // Stored for the next service as well, which _finished() builds from these options.
    _renderOptions.cacheBytes = bytes;
    if (_renderService)
        _renderService->setCacheBudgetBytes(bytes);
}

void DocumentSession::setPageColours(const PdfPageColours& colours) {
    _renderOptions.pageColours = colours;
    if (_renderService)
        _renderService->setPageColours(colours);
}

void DocumentSession::setPrefetchPages(int pages) {
    _renderOptions.prefetchPages = pages;
    if (_renderService)
        _renderService->setPrefetchPages(pages);
}
