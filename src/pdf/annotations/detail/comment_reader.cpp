#include "pdf/annotations/pdf_comments.h"
#include "pdf/detail/document_core.h"
#include "pdf/pdf_document.h"
#include "pdf/tools/detail/tool_doc.h"

#include <new>
#include <optional>

namespace pdfannotations {

namespace {

// A string as the file holds it. The pointers stay valid while the document's copy is leased:
// they point into objects MuPDF keeps.
struct RawString {
    const char* bytes = nullptr;
    size_t size = 0;
    const char* pdfDocText = nullptr; // MuPDF's reading of it (BOMs or PDFDocEncoding)
};

// One annotation's values, gathered under fz_try as plain C values.
struct RawComment {
    bool usable = false;
    char subtype[32] = {};
    fz_rect rect{};
    RawString contents, popupContents, author, modified, created, name;
};

constexpr int kHidden = 1 << 1;
constexpr int kNoView = 1 << 5;

void readString(fz_context* ctx, pdf_obj* value, RawString& out) {
    if (!pdf_is_string(ctx, value))
        return;
    out.bytes = pdf_to_str_buf(ctx, value);
    out.size = pdf_to_str_len(ctx, value);
    out.pdfDocText = pdf_to_text_string(ctx, value);
}

bool leftOut(fz_context* ctx, pdf_obj* subtype) {
    return pdf_name_eq(ctx, subtype, PDF_NAME(Popup)) ||
           pdf_name_eq(ctx, subtype, PDF_NAME(Link)) || pdf_name_eq(ctx, subtype, PDF_NAME(Widget));
}

// Fills `out` from the annotation's dictionary; leaves it unusable when the annotation is not a
// comment. Only plain values are touched, so a MuPDF failure half-way skips no destructor.
void readRaw(fz_context* ctx, pdf_obj* annot, RawComment& out) {
    if (!pdf_is_dict(ctx, annot))
        return;
    pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
    if (!pdf_is_name(ctx, subtype) || leftOut(ctx, subtype))
        return;
    if (pdf_dict_get_int(ctx, annot, PDF_NAME(F)) & (kHidden | kNoView))
        return;
    fz_strlcpy(out.subtype, pdf_to_name(ctx, subtype), sizeof out.subtype);
    out.rect = pdf_to_rect(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Rect)));
    readString(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Contents)), out.contents);
    pdf_obj* popup = pdf_dict_get(ctx, annot, PDF_NAME(Popup));
    if (pdf_is_dict(ctx, popup))
        readString(ctx, pdf_dict_get(ctx, popup, PDF_NAME(Contents)), out.popupContents);
    readString(ctx, pdf_dict_get(ctx, annot, PDF_NAME(T)), out.author);
    readString(ctx, pdf_dict_get(ctx, annot, PDF_NAME(M)), out.modified);
    readString(ctx, pdf_dict_get(ctx, annot, PDF_NAME(CreationDate)), out.created);
    readString(ctx, pdf_dict_gets(ctx, annot, "NM"), out.name);
    out.usable = true;
}

QString textOf(const RawString& raw) {
    if (!raw.bytes)
        return {};
    return decodeTextString(QByteArray(raw.bytes, qsizetype(raw.size)),
                            QString::fromUtf8(raw.pdfDocText ? raw.pdfDocText : ""));
}

std::optional<PdfComment> commentOf(const RawComment& raw, int pageNumber) {
    if (!raw.usable)
        return std::nullopt;
    PdfComment comment;
    comment.text = textOf(raw.contents);
    if (comment.text.trimmed().isEmpty())
        comment.text = textOf(raw.popupContents);
    if (comment.text.trimmed().isEmpty())
        return std::nullopt;
    comment.subtype = QString::fromLatin1(raw.subtype);
    comment.pageNumber = pageNumber;
    const fz_rect r = raw.rect;
    comment.rect = {std::min(r.x0, r.x1), std::max(r.y0, r.y1), std::max(r.x0, r.x1),
                    std::min(r.y0, r.y1)};
    comment.author = textOf(raw.author).simplified();
    comment.date = parsePdfDate(textOf(raw.modified));
    if (!comment.date.isValid())
        comment.date = parsePdfDate(textOf(raw.created));
    comment.name = textOf(raw.name);
    return comment;
}

// The values of the annotation at `index` of the page's list; a broken one comes out unusable
// and costs its own comment, not the page's others.
RawComment readAt(fz_context* ctx, pdf_obj* annots, int index) {
    RawComment raw;
    fz_try(ctx) {
        readRaw(ctx, pdf_array_get(ctx, annots, index), raw);
    }
    fz_catch(ctx) {
        raw.usable = false;
    }
    return raw;
}

// The comments of the page, read with the leased copy of the file.
QList<PdfComment> readPage(pdf_detail::Slot& slot, int pageNumber) {
    fz_context* ctx = slot.ctx;
    pdf_obj* annots = nullptr;
    int count = 0;
    pdf_detail::ToolFailure failure;
    fz_var(annots);
    fz_var(count);
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, slot.doc, pageNumber - 1);
        annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        count = pdf_array_len(ctx, annots);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("无法读取第 %1 页的批注").arg(pageNumber));

    QList<PdfComment> comments;
    for (int i = 0; i < count; ++i) {
        if (std::optional<PdfComment> comment = commentOf(readAt(ctx, annots, i), pageNumber))
            comments << std::move(*comment);
    }
    return comments;
}

} // namespace

QList<PdfComment> readComments(const PdfDocument& document, int pageNumber) {
    pdf_detail::DocumentCore& core = document.core();
    try {
        pdf_detail::EngineJob job(&core.jobs);
        core.setup(pageNumber);
        pdf_detail::DocumentCore::Lease slot = core.lease();
        return readPage(*slot, pageNumber);
    } catch (const std::bad_alloc&) {
        throw PdfError(PdfError::Kind::other, PdfError::tr("内存不足，无法读取此文档"));
    }
}

} // namespace pdfannotations
