#pragma once

// Private to src/pdf/: the only header that includes MuPDF. Everything here is called by the
// facade classes; nothing of it appears in a public header.
//
// Rules kept by every function in mupdf_engine.cpp:
//  - Each fz_try block touches only plain C values; no C++ object with a destructor is created
//    inside it (a longjmp would skip the destructor), and no C++ exception is thrown inside it.
//  - MuPDF failures are copied into an EngineFailure and turned into PdfError after the block.
//  - An fz_context is used by one thread at a time.

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "pdf/pdf_error.h"
#include "pdf/pdf_geometry.h"
#include "pdf/pdf_page_colours.h"
#include "pdf/pdf_page_text.h"
#include "pdf/pdf_types.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QLoggingCategory>
#include <QRect>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// What MuPDF says goes here, never to the terminal.
Q_DECLARE_LOGGING_CATEGORY(lcMuPdf)

namespace pdf_detail {

// A fresh clone of the process-wide MuPDF context (shared store, glyph cache and locks).
// The caller owns it and frees it with fz_drop_context.
fz_context* newContext();

// A newContext() for one piece of work on the calling thread, dropped when it ends.
class ThreadContext {
public:
    ThreadContext()
        : _ctx(newContext()) {}
    ~ThreadContext() { fz_drop_context(_ctx); }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
    operator fz_context*() const { return _ctx; }

private:
    fz_context* _ctx;
};

// One opened copy of a document with the context that uses it. A slot is used by one thread at
// a time; the document pool hands slots out (see PdfDocument::Impl).
struct Slot {
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot();
};

// Opens the file, with the password when it has one; throws PdfError (missingFile, notPdf,
// damaged, passwordProtected, wrongPassword).
std::unique_ptr<Slot> openSlot(const QString& path, const QByteArray& password = {});
// Whether the file starts like a PDF (a "%PDF" in its first kilobyte).
bool looksLikePdf(const QString& path);

struct PageSetup {
    PdfPageGeometry geometry;
    QPointF
        origin; // top-left of the page in MuPDF's page coordinates (page units = these - origin)
    bool broken = false;
};

struct PageCount {
    int pages = 0;
    bool treeCountTrue = true; // false when the tree's /Count lied and the pages were counted
};
PageCount countPages(Slot& slot); // throws PdfError
// Makes looking any page up a table access. Reads every page object: the bulk of the cost of
// knowing all page sizes (0.2 s of CPU for a 1300-page manual), so only done when all are wanted.
void loadPageTree(Slot& slot);
PageSetup loadPageSetup(Slot& slot, int pageIndex); // a page it cannot read is marked broken
// Forgets the parsed objects nothing else holds, and gives the freed memory back to the system.
// For after a pass over every page (sizes, outline): it parses nearly every object stream of the
// file (55 MB on the pgf manual) and none of it is needed again soon. Whatever is parsed again
// later costs that page's object stream, a fraction of a millisecond.
void dropParsedObjects(Slot& slot);
QString documentTitle(Slot& slot); // empty when the file names none
// The first string of the trailer's /ID, in hexadecimal; empty when the file has none.
QByteArray permanentId(Slot& slot);

// Where a destination on page `pageIndex` is converted to page units: that page's setup.
using SetupOf = std::function<const PageSetup&(int pageIndex)>;
QList<PdfOutlineNode> loadOutline(Slot& slot, int pageCount, const SetupOf& setupOf);
QList<PdfLink> loadLinks(Slot& slot, int pageCount, const SetupOf& setupOf, int pageIndex);

// The page's text, interpreted from the file, or from its display list with the calling thread's
// context: the same characters and boxes either way.
std::shared_ptr<const PdfPageText> extractText(Slot& slot, const PageSetup& page);
std::shared_ptr<const PdfPageText> extractText(fz_context* ctx, fz_display_list* list,
                                               const PageSetup& page);

// Where a rendered image goes: `scale` image pixels per page unit, the part of the whole page
// image to draw (a null tile means the whole page), and the colours to draw it in.
struct RenderTarget {
    double scale = 1.0;
    QRect tile;
    PdfPageColours colours;
    // A Grayscale8 image, a quarter of the memory, for reading the page rather than showing it
    // (the colours are not applied).
    bool gray = false;
};
QRect fullImageRect(const PageSetup& page, double scale);

// Renders straight from the page (the page is interpreted each time). Returns a null image
// when cancelled through the cookie; throws PdfError on other failures.
// `hidden` holds the keys (pdfannotations::annotationKey) of the annotations left undrawn.
QImage renderDirect(Slot& slot, const PageSetup& page, int pageIndex, const RenderTarget& target,
                    fz_cookie* cookie, const QSet<QString>& hidden = {});

// A display list of a page: interpreted once, rasterised any number of times by any context.
fz_display_list* buildDisplayList(Slot& slot, int pageIndex, fz_cookie* cookie,
                                  const QSet<QString>& hidden = {}); // throws
QImage rasterise(fz_context* ctx, fz_display_list* list, const PageSetup& page,
                 const RenderTarget& target, fz_cookie* cookie);

} // namespace pdf_detail
