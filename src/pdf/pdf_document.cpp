/*
 * Puts the public document methods on top of a shared DocumentCore. A call that reads the file
 * runs inside asJob(), gets the page setups it needs, leases a slot where it works on the file
 * directly, and hands both to the pdf_detail functions. Calls that return or replace state held by
 * the core, such as the title or the hidden annotations, go to it without a job. open() builds the
 * core, and both image methods end in renderAsPrinted().
 */
#include "pdf/pdf_document.h"

#include "pdf/detail/document_core.h"

#include <new>

using pdf_detail::DocumentCore;

namespace {

// Runs engine work as a job of the document (see engine_jobs.h); MuPDF's own allocations fail
// into PdfError, C++ ones are turned into one here.
template <class Work> decltype(auto) asJob(DocumentCore* core, Work&& work) {
    try {
        // A null core gives a job that belongs to no document's group, as open() needs before a
        // core exists.
        pdf_detail::EngineJob job(core ? &core->jobs : nullptr);
        // decltype(auto) passes a reference through as a reference; with plain auto, page() would
        // return one to a temporary copy.
        return work(job);
    } catch (const std::bad_alloc&) {
        throw PdfError(PdfError::Kind::other, PdfError::tr("内存不足，无法读取此文档"));
    }
}

// Page setups read with the slot the caller already holds, so no second copy is opened.
pdf_detail::SetupOf setupsWith(DocumentCore& core, pdf_detail::Slot& slot) {
    // The function holds references to the core and the slot, so it must not be used after the
    // caller's lease ends. Engine indices start at 0: index 0 asks for page 1.
    return [&core, &slot](int pageIndex) -> const pdf_detail::PageSetup& {
        return core.setup(pageIndex + 1, &slot);
    };
}

// Exports, tools, printing and recognition draw the page as printed, never recoloured.
QImage renderAsPrinted(DocumentCore* core, int pageNumber, const pdf_detail::RenderTarget& target) {
    return asJob(core, [&](pdf_detail::EngineJob& job) {
        // Fetched before the lease is taken, because this call passes no slot; code already
        // holding one goes through setupsWith() instead.
        const pdf_detail::PageSetup& setup = core->setup(pageNumber);
        // Written as a negation so that NaN is refused along with zero and negative scales.
        if (!(target.scale > 0))
            throw PdfError(PdfError::Kind::other, PdfError::tr("无效的缩放比例"));
        DocumentCore::Lease slot = core->lease();
        // Exports, tools and printing draw the page as printed, never recoloured, and without the
        // annotations the reader's own marks stand for.
        QImage image = pdf_detail::renderDirect(*slot, setup, pageNumber - 1, target, job.cookie(),
                                                core->hiddenAnnotations());
        // A null image can mean that the job was stopped, so the job may throw its own error
        // first; if it does not, the null image goes to the caller.
        if (image.isNull())
            job.check();
        return image;
    });
}

} // namespace

PdfDocument::PdfDocument(std::unique_ptr<DocumentCore> core)
    : _core(std::move(core)) {}

// Defined here because destroying the unique_ptr needs the complete DocumentCore, which the header
// only declares.
PdfDocument::~PdfDocument() = default;

std::shared_ptr<PdfDocument> PdfDocument::open(const QString& path, const QString& password) {
    try {
        return asJob(nullptr, [&](pdf_detail::EngineJob&) {
            QByteArray secret = password.toUtf8();
            std::unique_ptr<pdf_detail::Slot> slot = pdf_detail::openSlot(path, secret);
            secret.fill('\0');
            const pdf_detail::PageCount count = pdf_detail::countPages(*slot);
            // Opening can succeed and still give no pages; the file's look then decides between
            // "not a PDF" and "damaged".
            if (count.pages <= 0) {
                if (!pdf_detail::looksLikePdf(path))
                    throw PdfError(PdfError::Kind::notPdf,
                                   PdfError::tr("不是 PDF 文件：%1").arg(path.section('/', -1)));
                throw PdfError(PdfError::Kind::damaged, PdfError::tr("PDF 文件没有可显示的页面"));
            }
            // Title and ID are read before the slot moves into the core, which leaves the local
            // pointer null.
            const QString title = pdf_detail::documentTitle(*slot);
            const QByteArray permanentId = pdf_detail::permanentId(*slot);
            auto core = std::make_unique<DocumentCore>(path, count, std::move(slot));
            core->title = title;
            core->permanentId = permanentId;
            // Reads page 1 within the opening job, so a failure there makes open() fail rather
            // than a later call.
            core->setup(1);
            // The constructor is private, so std::make_shared could not call it.
            return std::shared_ptr<PdfDocument>(new PdfDocument(std::move(core)));
        });
    } catch (const PdfError& e) {
        // Only the limit error gets new words, about the whole file instead of one page, and it
        // keeps its detail; other kinds are rethrown unchanged.
        if (e.kind() != PdfError::Kind::overLimit)
            throw;
        throw PdfError(PdfError::Kind::overLimit, PdfError::tr("PDF 文件过大或过于复杂，无法打开"),
                       e.detail());
    }
}

void PdfDocument::abort() {
    // Goes straight to the job group without a lease, so it does not queue behind the work it has
    // to stop.
    pdf_detail::abortGroup(_core->jobs);
}

bool PdfDocument::fileChanged() const {
    return _core->fileChanged();
}

QString PdfDocument::path() const {
    return _core->path;
}

QString PdfDocument::title() const {
    return _core->title;
}

QByteArray PdfDocument::permanentId() const {
    return _core->permanentId;
}

int PdfDocument::pageCount() const {
    return _core->pageCount();
}

const PdfPageGeometry& PdfDocument::page(int pageNumber) const {
    // The explicit return type keeps this a reference into the core's setup; a lambda would
    // otherwise return a copy.
    return asJob(_core.get(), [&](pdf_detail::EngineJob&) -> const PdfPageGeometry& {
        return _core->setup(pageNumber).geometry;
    });
}

const PdfPageGeometry* PdfDocument::knownPage(int pageNumber) const {
    const pdf_detail::PageSetup* setup = _core->knownSetup(pageNumber);
    return setup ? &setup->geometry : nullptr;
}

QList<QSizeF> PdfDocument::pageSizes() const {
    return asJob(_core.get(), [&](pdf_detail::EngineJob&) {
        // Loads the setups together first, so the loop below looks sizes up instead of finding
        // pages one at a time.
        _core->loadAllSetups();
        QList<QSizeF> out;
        out.reserve(pageCount());
        for (int page = 1; page <= pageCount(); ++page)
            out.append(_core->setup(page).geometry.size);
        return out;
    });
}

bool PdfDocument::isPageBroken(int pageNumber) const {
    return asJob(_core.get(),
                 [&](pdf_detail::EngineJob&) { return _core->setup(pageNumber).broken; });
}

QList<PdfOutlineNode> PdfDocument::outline() const {
    return asJob(_core.get(), [&](pdf_detail::EngineJob&) {
        DocumentCore::Lease slot = _core->lease();
        // Kept in a local so that the parsed objects can be dropped while the slot is still
        // leased.
        QList<PdfOutlineNode> outline =
            pdf_detail::loadOutline(*slot, pageCount(), setupsWith(*_core, *slot));
        // Resolving the entries' pages parsed every page object.
        pdf_detail::dropParsedObjects(*slot);
        return outline;
    });
}

QList<PdfLink> PdfDocument::links(int pageNumber) const {
    return asJob(_core.get(), [&](pdf_detail::EngineJob&) {
        // The result is unused: this loads the page's setup before the slot is taken.
        _core->setup(pageNumber);
        DocumentCore::Lease slot = _core->lease();
        return pdf_detail::loadLinks(*slot, pageCount(), setupsWith(*_core, *slot), pageNumber - 1);
    });
}

std::shared_ptr<const PdfPageText> PdfDocument::pageText(int pageNumber) const {
    return asJob(_core.get(), [&](pdf_detail::EngineJob&) { return _core->text(pageNumber); });
}

void PdfDocument::setRecognisedText(int pageNumber, std::shared_ptr<const PdfPageText> text) {
    _core->setRecognisedText(pageNumber, std::move(text));
}

bool PdfDocument::hasRecognisedText(int pageNumber) const {
    return _core->hasRecognisedText(pageNumber);
}

QImage PdfDocument::renderPage(int pageNumber, double scale, double devicePixelRatio,
                               const QRect& tile) const {
    // Checked apart from the scale, since two negative factors would multiply to a positive one:
    // -1 * -2 passes as 2.
    if (!(devicePixelRatio > 0))
        throw PdfError(PdfError::Kind::other, PdfError::tr("无效的缩放比例"));
    // Scale 1.5 at ratio 2 renders 3 image pixels per page unit; the ratio set afterwards changes
    // the size the image is shown at, not its pixels.
    QImage image = renderAsPrinted(_core.get(), pageNumber,
                                   {scale * devicePixelRatio, tile, PdfPageColours{}});
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage PdfDocument::renderPageGray(int pageNumber, double scale) const {
    pdf_detail::RenderTarget target;
    target.scale = scale;
    target.gray = true;
    return renderAsPrinted(_core.get(), pageNumber, target);
}

void PdfDocument::setHiddenAnnotations(QSet<QString> keys) {
    _core->setHiddenAnnotations(std::move(keys));
}

QSet<QString> PdfDocument::hiddenAnnotations() const {
    return _core->hiddenAnnotations();
}

void PdfDocument::preparePage(int pageNumber) const {
    asJob(_core.get(), [&](pdf_detail::EngineJob& job) {
        _core->setup(pageNumber);
        pdf_detail::ThreadContext ctx;
        // The display list stays with the core, so nothing is returned.
        _core->keepDisplayList(ctx, pageNumber - 1, job.cookie());
    });
}

QImage PdfDocument::renderCover(int width) const {
    const QSizeF size = pageSize(1);
    // Zero or negative widths become 1, which keeps the tile from being empty.
    width = std::max(1, width);
    const double scale = width / size.width();
    // A 595 x 842 page at width 200 gives 283.03, cut to 283, so the tile leaves out the partly
    // covered last row. Very flat pages still get one row.
    const int height = std::max(1, int(width * size.height() / size.width()));
    return renderPage(1, scale, 1.0, QRect(0, 0, width, height));
}
