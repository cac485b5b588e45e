#include "pdf/pdf_document.h"

#include "pdf/detail/document_core.h"

using pdf_detail::DocumentCore;

namespace {

// Page setups read with the slot the caller already holds, so no second copy is opened.
pdf_detail::SetupOf setupsWith(DocumentCore& core, pdf_detail::Slot& slot) {
    return [&core, &slot](int pageIndex) -> const pdf_detail::PageSetup& {
        return core.setup(pageIndex + 1, &slot);
    };
}

} // namespace

PdfDocument::PdfDocument(std::unique_ptr<DocumentCore> core)
    : _core(std::move(core)) {}

PdfDocument::~PdfDocument() = default;

std::shared_ptr<PdfDocument> PdfDocument::open(const QString& path) {
    std::unique_ptr<pdf_detail::Slot> slot = pdf_detail::openSlot(path);
    const int count = pdf_detail::countPages(*slot);
    if (count <= 0)
        throw PdfError(PdfError::Kind::damaged, QStringLiteral("PDF 文件没有可显示的页面"));
    auto core = std::make_unique<DocumentCore>(path, count);
    core->title = pdf_detail::metadata(*slot, FZ_META_INFO_TITLE);
    core->setup(1, slot.get());
    core->adopt(std::move(slot));
    return std::shared_ptr<PdfDocument>(new PdfDocument(std::move(core)));
}

QString PdfDocument::path() const {
    return _core->path;
}

QString PdfDocument::title() const {
    return _core->title;
}

int PdfDocument::pageCount() const {
    return _core->pageCount();
}

const PdfPageGeometry& PdfDocument::page(int pageNumber) const {
    return _core->setup(pageNumber).geometry;
}

QList<QSizeF> PdfDocument::pageSizes() const {
    _core->loadAllSetups();
    QList<QSizeF> out;
    out.reserve(pageCount());
    for (int page = 1; page <= pageCount(); ++page)
        out.append(_core->setup(page).geometry.size);
    return out;
}

bool PdfDocument::isPageBroken(int pageNumber) const {
    return _core->setup(pageNumber).broken;
}

QList<PdfOutlineNode> PdfDocument::outline() const {
    DocumentCore::Lease slot = _core->lease();
    return pdf_detail::loadOutline(*slot, pageCount(), setupsWith(*_core, *slot));
}

QList<PdfLink> PdfDocument::links(int pageNumber) const {
    _core->setup(pageNumber);
    DocumentCore::Lease slot = _core->lease();
    return pdf_detail::loadLinks(*slot, pageCount(), setupsWith(*_core, *slot), pageNumber - 1);
}

std::shared_ptr<const PdfPageText> PdfDocument::pageText(int pageNumber) const {
    return _core->text(pageNumber);
}

QImage PdfDocument::renderPage(int pageNumber, double scale, double devicePixelRatio,
                               const QRect& tile) const {
    const pdf_detail::PageSetup& setup = _core->setup(pageNumber);
    if (!(scale > 0) || !(devicePixelRatio > 0))
        throw PdfError(PdfError::Kind::other, QStringLiteral("无效的缩放比例"));
    DocumentCore::Lease slot = _core->lease();
    QImage image = pdf_detail::renderDirect(*slot, setup, pageNumber - 1,
                                            {scale * devicePixelRatio, tile}, nullptr);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QImage PdfDocument::renderCover(int width) const {
    const QSizeF size = pageSize(1);
    width = std::max(1, width);
    const double scale = width / size.width();
    const int height = std::max(1, int(width * size.height() / size.width()));
    return renderPage(1, scale, 1.0, QRect(0, 0, width, height));
}
