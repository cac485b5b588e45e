#pragma once

#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>

class PageContentLoader;
class PageRecognition;
class PdfCommentStore;
class PageSizeLoader;

// One tab's open document and what reads it for the screens that show it: the render service,
// the page sizes, the pages' text and links and the comments of its annotations. It opens the file
// off the UI thread and says why an open failed in the terms the screen answers (a password to ask
// for, or a message). What it hands out lives as long as the session, which outlives the widgets
// that show it. UI thread only.
class DocumentSession : public QObject {
    Q_OBJECT
public:
    // Why an open failed.
    struct Failure {
        enum class Kind { passwordNeeded, wrongPassword, unreadable };
        Kind kind = Kind::unreadable;
        QString message; // what the user is told
        bool asksForPassword() const { return kind != Kind::unreadable; }
    };

    explicit DocumentSession(QObject* parent = nullptr);
    // Closing never waits for the engine: what still runs on the document stops by itself, and
    // an open still under way is dropped when it ends.
    ~DocumentSession() override;

    // Opens the file for reading at `firstPage` (below 1 means page 1); opened() or failed()
    // follows. An encrypted file needs its `password`.
    void open(const QString& path, int firstPage, const QString& password = {});
    bool isOpening() const { return _opening.isRunning(); }
    // The password the last open was given (empty for a file that needs none).
    const QString& password() const { return _password; }

    // Null until a document is open, and again after an open failed.
    const std::shared_ptr<PdfDocument>& document() const { return _document; }
    PdfRenderService* renderService() const { return _renderService.get(); }
    PageContentLoader* content() const { return _content; }
    PageSizeLoader* pageSizes() const { return _sizes; }
    // Text recognition of the document's scanned pages.
    PageRecognition* recognition() const { return _recognition; }
    PdfCommentStore* comments() const { return _comments; }

    // The byte budget of the rendered bitmaps and the pages rendered ahead; both apply at once
    // and to the documents opened later.
    void setRenderCacheBytes(qint64 bytes);
    void setPrefetchPages(int pages);
    // The colours pages are drawn in, now and for the documents opened later.
    void setPageColours(const PdfPageColours& colours);

Q_SIGNALS:
    void opened();
    void failed(const DocumentSession::Failure& failure);
    // The text of a page changed (recognised from its image): whatever kept the page's earlier
    // text reads it again. The session's own content loader already does.
    void pageTextChanged(int pageNumber);

private:
    struct Opened {
        std::shared_ptr<PdfDocument> document;
        PdfError::Kind kind = PdfError::Kind::other;
        QString error;
    };

    void _finished();
    void _close();

    QFutureWatcher<Opened> _opening;
    PdfRenderService::Options _renderOptions;
    std::shared_ptr<PdfDocument> _document;
    QString _password;
    std::unique_ptr<PdfRenderService> _renderService;
    PageContentLoader* _content = nullptr;
    PageSizeLoader* _sizes = nullptr;
    PageRecognition* _recognition = nullptr;
    PdfCommentStore* _comments = nullptr;
};
