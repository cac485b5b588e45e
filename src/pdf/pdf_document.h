#pragma once

#include "pdf/pdf_error.h"
#include "pdf/pdf_geometry.h"
#include "pdf/pdf_page_text.h"
#include "pdf/pdf_types.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

namespace pdf_detail {
struct DocumentCore;
}

// An open PDF file.
//
// Ownership: made by open() and shared through std::shared_ptr; the render service, the text
// searcher and the views that use the document each hold a reference, and the file's handles
// close when the last one goes. The file is read in place and never written.
//
// Threads: every method may be called from any thread, also at the same time. The file is opened
// once and its parsed objects, fonts and images are shared by all work on it, so calls that read
// the file take turns, in the order they came (MuPDF allows one thread per opened document); the
// render service rasterises in parallel from display lists it made that way. Methods that read
// pages (text, links, rendering) block for as long as MuPDF needs, from under a millisecond to a
// few hundred for a heavy page, plus the turn of a call before them: call them from a worker
// (QtConcurrent::run, the render service, the text searcher), not from the UI thread. pageCount()
// costs nothing; a page's geometry is read from the file the first time it is asked for (a table
// look-up after pageSizes(), otherwise a short walk of the page tree) and costs nothing afterwards.
//
// Typical use:
//   bookshelf, on a worker:  cover = PdfDocument::open(path)->renderCover(200);
//   reader, on a worker:     doc = PdfDocument::open(path); sizes = doc->pageSizes();
//                            outline = doc->outline();
//   reader, on the UI thread: PdfRenderService (pages, tiles, thumbnails) and PdfTextSearcher
//                            over the same shared document; page texts for selection through
//                            pageText() on a worker, or already cached for visible pages.
//
// Page numbers are 1-based everywhere; a number outside 1..pageCount() throws
// PdfError(pageOutOfRange). Other failures throw PdfError with a message fit for the user.
//
// Limits: every call is a job that stops by itself after 30 seconds or 2 GiB of memory
// (PdfError(overLimit), "此页无法显示"), and that abort() or the program quitting stops at once
// (PdfError(cancelled)).
class PdfDocument {
public:
    // Opens the file and reads the page count and page 1's geometry: a few milliseconds even for
    // a 1300-page manual, so a cover needs no more. Only regular files are opened (a named pipe
    // or a device is missingFile); whether it is a PDF is MuPDF's decision, which repairs what
    // it can. Throws PdfError: missingFile, notPdf, damaged (also for a file without pages),
    // passwordProtected (no password given), wrongPassword, or other (out of memory).
    // The password is used to open the file and is neither kept nor written anywhere.
    static std::shared_ptr<PdfDocument> open(const QString& path, const QString& password = {});

    // Stops the work running on this document on any thread (at MuPDF's next check, or at its
    // next allocation for work that never checks) and refuses new work with
    // PdfError(cancelled). For a view that goes away and must not wait. Any thread.
    void abort();
    // Whether the file on disk changed (replaced, truncated, rewritten) since it was opened.
    bool fileChanged() const;

    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    QString path() const;
    QString title() const; // the document information's title; often empty
    // The first string of the trailer's /ID in hexadecimal, empty when the file has none. It
    // names the document across incremental updates, which change its bytes but keep it.
    QByteArray permanentId() const;
    int pageCount() const;

    // The page's size, rotation and coordinate conversion. The reference stays valid as long as
    // the document.
    const PdfPageGeometry& page(int pageNumber) const;
    QSizeF pageSize(int pageNumber) const { return page(pageNumber).size; }
    // The page's geometry if it has been read already (by page(), pageSizes() or the rendering
    // of the page), else null. Never reads the file, so never waits: for the UI thread.
    const PdfPageGeometry* knownPage(int pageNumber) const;
    // Every page's size, for laying the document out. The first call reads all page objects
    // (about 0.2 s of CPU for a 1300-page manual): make it on the thread that opened the file,
    // right after open().
    QList<QSizeF> pageSizes() const;
    // Whether MuPDF could not even read the page's size; such a page shows as a blank Letter page.
    bool isPageBroken(int pageNumber) const;

    // The outline tree; empty when the document has none or it is unreadable.
    QList<PdfOutlineNode> outline() const;
    QList<PdfLink> links(int pageNumber) const;

    // The page's text with character boxes. Recently used pages are cached, so asking again for
    // a visible page is cheap; a page rendered recently is read from what its rendering kept,
    // without interpreting it again. The returned object stays valid for as long as it is held.
    std::shared_ptr<const PdfPageText> pageText(int pageNumber) const;
    // Text recognised in the image of a page (a scan) becomes the page's text for pageText(),
    // the search and everything that reads it, for as long as the document is open. Costs a
    // table update: the UI thread may call it. Readers that kept the page's earlier text are not
    // told; the caller tells them.
    void setRecognisedText(int pageNumber, std::shared_ptr<const PdfPageText> text);
    bool hasRecognisedText(int pageNumber) const;

    // Renders the page (with its annotations) on white. `scale` is view pixels per page unit
    // (the zoom), `devicePixelRatio` image pixels per view pixel; the image is
    // ceil(size * scale * devicePixelRatio) pixels and carries that device pixel ratio. `tile`
    // selects a part of that whole-page image, in its pixels; a null tile renders the whole
    // page. Format RGB32.
    QImage renderPage(int pageNumber, double scale, double devicePixelRatio = 1.0,
                      const QRect& tile = {}) const;
    // The whole page the same way in grey (Format_Grayscale8): a quarter of the memory, for
    // reading the page (text recognition) rather than showing it.
    QImage renderPageGray(int pageNumber, double scale) const;
    // Interprets the page ahead of its first rendering, so that a render service showing it
    // next only has to rasterise it: for opening, on a worker, while the view gets ready.
    void preparePage(int pageNumber) const;

    // The file's annotations that pages are drawn without, by key (pdfannotations::
    // annotationKey): those the reader draws from its own archive instead. Applies to every
    // drawing made after the call; images drawn before are the caller's to drop (the render
    // service's setHiddenAnnotations does).
    void setHiddenAnnotations(QSet<QString> keys);
    QSet<QString> hiddenAnnotations() const;
    // A cover: page 1 scaled to `width` pixels, as high as width * height / page width truncated.
    QImage renderCover(int width = 200) const;

    // For the engine's own classes.
    pdf_detail::DocumentCore& core() const { return *_core; }

private:
    explicit PdfDocument(std::unique_ptr<pdf_detail::DocumentCore> core);
    std::unique_ptr<pdf_detail::DocumentCore> _core;
};
