#pragma once

#include "pdf/pdf_document.h"
#include "pdf/pdf_page_colours.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class QTimer;

// Which requests the workers take first. Within one priority, oldest first.
enum class PdfRenderPriority { visible = 0, thumbnail = 1, prefetch = 2 };

// How pages reach the rasteriser. Both use the document's one opened copy of the file, one page
// at a time (a copy per worker decoded every font and image again: 1.15 to 1.45 times the CPU on
// new pages of the pgf manual, and a third more memory). Measured with
// `lekto-pdf bench --strategies` (bench/README.md):
//  - sharedDocument: the default; MuPDF's documented pattern. Pages are interpreted into display
//    lists, kept in one cache shared by the workers, which rasterise them in parallel; a re-zoom
//    or another tile of a recent page skips interpretation.
//  - direct: each request interprets the page again and rasterises it under the document's lock.
enum class PdfRenderStrategy { sharedDocument, direct };

struct PdfRenderRequest {
    int pageNumber = 0;            // 1-based
    double scale = 1.0;            // view pixels per page unit (the zoom)
    double devicePixelRatio = 1.0; // image pixels per view pixel
    // A part of the whole-page image of ceil(size * scale * devicePixelRatio) pixels, in its
    // pixels; a null rect asks for the whole page.
    QRect tile;
    PdfRenderPriority priority = PdfRenderPriority::visible;
    quint64 tag = 0; // the caller's grouping (a view, a panel) for cancelTag()
    // Set by the service to its page colours when the request is made.
    PdfPageColours colours;
};

struct PdfRenderResult {
    quint64 id = 0;
    PdfRenderRequest request;
    QImage image;  // RGB32 with the request's device pixel ratio; null on failure
    QString error; // why the image is null (a damaged page), for the user
    bool fromCache = false;
};

// Renders pages of one document on worker threads.
//
// Threads: a QObject of the thread that made it (the UI thread); call every method from that
// thread. Rendering runs on `workers` threads, each with its own MuPDF context. Results come back
// as the rendered() signal, queued to this object's thread, one per request that was neither
// cancelled nor failed silently: a failed page gives a result with a null image and an error.
// A request cancelled before its result was delivered never yields one, even if the worker had
// already finished it.
//
// Cache: finished images are kept up to `cacheBytes`, a ceiling: a tag that says which images it
// can need soon (setWantedImages) has only those kept, and the least recently used of the rest go
// first once over the ceiling. A request that the cache can answer is answered from it (still
// through the queued signal). cachedImage() and
// bestCachedImage() let a paint event show what is there without waiting, e.g. the old bitmap
// scaled while the page is re-rendered at a new zoom.
//
// Colours: every page is drawn in the service's page colours (the reader's choice for the
// screen; what leaves the program, exports and printing, is drawn by PdfDocument as printed).
// The cache holds the images of the current colours only; a result still drawn in the old ones
// is delivered but not kept.
//
// Limits: a page that runs past 30 seconds or 2 GiB is stopped and reported as a failed page
// ("此页无法显示").
//
// Ownership: shares the document; destroying the service cancels everything without waiting:
// a running page is aborted at MuPDF's next check, normally within milliseconds, and its worker
// then ends by itself (it keeps the document alive until then).
class PdfRenderService : public QObject {
    Q_OBJECT
public:
    struct Options {
        int workers = 0; // 0: one per core, at most 4
        qint64 cacheBytes = 128 * 1024 * 1024;
        PdfRenderStrategy strategy = PdfRenderStrategy::sharedDocument;
        // How many pages before and after the visible ones a view asks for ahead of time.
        int prefetchPages = 3;
        PdfPageColours pageColours;
    };

    explicit PdfRenderService(std::shared_ptr<PdfDocument> document, QObject* parent = nullptr);
    PdfRenderService(std::shared_ptr<PdfDocument> document, Options options,
                     QObject* parent = nullptr);
    ~PdfRenderService() override;

    const std::shared_ptr<PdfDocument>& document() const;
    int workerCount() const;

    // Queues a request and returns its id (never 0). Throws PdfError(pageOutOfRange) for a page
    // the document does not have.
    quint64 request(const PdfRenderRequest& request);
    void cancel(quint64 id);
    void cancelTag(quint64 tag);
    void cancelPage(int pageNumber);
    void cancelAll();
    // Requests still waiting for their result.
    int pendingCount() const;

    // The cached image for exactly this request (in the current colours), or a null image.
    QImage cachedImage(const PdfRenderRequest& request) const;
    // The largest cached whole-page image of the page at any scale, or a null image.
    QImage bestCachedImage(int pageNumber) const;
    qint64 cacheBytes() const;
    void clearCache();
    // The images `tag` can need soon (its pages in view and read ahead, at its scale). From then
    // on the cache keeps of what `tag` asked for only these, the other tiles of those pages at
    // that scale, and a page's best earlier whole image until its wanted ones are all in. An
    // empty list forgets the tag and drops what only it wanted.
    void setWantedImages(quint64 tag, const QList<PdfRenderRequest>& wanted);
    // Both apply at once: a smaller budget drops the least recently used images now, and the
    // views showing this document ask for the new number of pages.
    void setCacheBudgetBytes(qint64 bytes);
    qint64 cacheBudgetBytes() const;
    void setPrefetchPages(int pages);
    int prefetchPages() const;
    // Drops the cached images of other colours; the views showing this document ask again.
    void setPageColours(const PdfPageColours& colours);
    PdfPageColours pageColours() const;
    // The file's annotations to draw pages without (PdfDocument::setHiddenAnnotations): drops
    // every image and pending request, and the views showing this document ask again.
    void setHiddenAnnotations(const QSet<QString>& keys);

Q_SIGNALS:
    void rendered(const PdfRenderResult& result);
    // A request went to the workers (one the cache could not answer), in the order asked.
    void queued(quint64 id, const PdfRenderRequest& request);
    void prefetchPagesChanged(int pages);
    void pageColoursChanged();
    void hiddenAnnotationsChanged();

private:
    void _deliver(const PdfRenderResult& result);
    // Starts the wait after which idle memory is given back, once nothing is owed.
    void _idleWhenDone();

    QTimer* _idle = nullptr;
    struct Private;
    std::shared_ptr<Private> _d;
};

Q_DECLARE_METATYPE(PdfRenderResult)
