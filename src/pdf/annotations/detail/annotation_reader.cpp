/*
 * Reads the annotations stored in a PDF into plain values, from a file by path or from a document
 * already open. Both ways run readPage over the pages in order; it walks a page's annotations and
 * has readOne turn each dictionary into a StoredAnnotation, skipping subtypes that kindOf does not
 * map. Coordinates are taken from the dictionaries as they stand, with no page transform. MuPDF
 * reports errors by long jumps, so readPage keeps its C++ objects outside the protected block and
 * raises the error after it. The list is local to each reader, so a page that fails yields an
 * exception rather than a partial list.
 */
#include "pdf/annotations/annotation_export.h"
#include "pdf/detail/document_core.h"
#include "pdf/pdf_document.h"
#include "pdf/tools/detail/tool_run.h"

#include <optional>

namespace pdfannotations {

using namespace pdftools::detail;

namespace {

// `openArrowEnd` matters for lines alone, as an arrow is stored as a line with an ending style. An
// empty result makes readOne skip the annotation.
std::optional<PdfAnnotationKind> kindOf(enum pdf_annot_type type, bool openArrowEnd) {
    switch (type) {
    case PDF_ANNOT_HIGHLIGHT:
        return PdfAnnotationKind::highlight;
    case PDF_ANNOT_UNDERLINE:
        return PdfAnnotationKind::underline;
    case PDF_ANNOT_SQUIGGLY:
        return PdfAnnotationKind::squiggly;
    case PDF_ANNOT_STRIKE_OUT:
        return PdfAnnotationKind::strikeOut;
    case PDF_ANNOT_INK:
        return PdfAnnotationKind::ink;
    case PDF_ANNOT_SQUARE:
        return PdfAnnotationKind::square;
    case PDF_ANNOT_CIRCLE:
        return PdfAnnotationKind::circle;
    case PDF_ANNOT_LINE:
        return openArrowEnd ? PdfAnnotationKind::arrow : PdfAnnotationKind::line;
    case PDF_ANNOT_POLYGON:
        return PdfAnnotationKind::polygon;
    case PDF_ANNOT_FREE_TEXT:
        return PdfAnnotationKind::freeText;
    default:
        return std::nullopt;
    }
}

// Numbers are taken in pairs and an odd one at the end is dropped: [10 20 30 40 50] gives (10,20)
// and (30,40). A missing array has length 0 and gives no points.
QList<QPointF> pointsOf(fz_context* ctx, pdf_obj* array) {
    QList<QPointF> points;
    for (int i = 0, n = pdf_array_len(ctx, array); i + 1 < n; i += 2)
        points << QPointF(pdf_array_get_real(ctx, array, i), pdf_array_get_real(ctx, array, i + 1));
    return points;
}

// Only three components, RGB, count as a colour. Grey, CMYK and empty arrays give none, which
// readOne turns into black for /C and leaves unset for /IC.
std::optional<QColor> colorOf(fz_context* ctx, pdf_obj* array) {
    if (pdf_array_len(ctx, array) != 3)
        return std::nullopt;
    return QColor::fromRgbF(pdf_array_get_real(ctx, array, 0), pdf_array_get_real(ctx, array, 1),
                            pdf_array_get_real(ctx, array, 2));
}

QString textOf(fz_context* ctx, pdf_obj* value) {
    return QString::fromUtf8(pdf_to_text_string(ctx, value));
}

// Fills `out` from the annotation's dictionary as stored. Every value lands in `out`, which
// lives outside the caller's fz_try, so a MuPDF failure half-way skips no destructor.
bool readOne(fz_context* ctx, pdf_annot* annot, int pageNumber, StoredAnnotation& out) {
    pdf_obj* obj = pdf_annot_obj(ctx, annot);
    const enum pdf_annot_type type = pdf_annot_type(ctx, annot);
    // /LE holds the styles of the line's start and end, so index 1 is the end. Without the entry
    // the comparison fails and the line stays plain.
    pdf_obj* ending = pdf_array_get(ctx, pdf_dict_get(ctx, obj, PDF_NAME(LE)), 1);
    const auto kind = kindOf(type, pdf_name_eq(ctx, ending, PDF_NAME(OpenArrow)));
    if (!kind)
        return false;
    PdfAnnotation& a = out.annotation;
    a.kind = *kind;
    a.pageNumber = pageNumber;
    const QList<QPointF> quad = pointsOf(ctx, pdf_dict_get(ctx, obj, PDF_NAME(QuadPoints)));
    // Four points make a quad, and an incomplete one is dropped: 10 points give two quads and
    // leave two points over.
    for (qsizetype i = 0; i + 3 < quad.size(); i += 4)
        a.quads << PdfQuad{quad[i], quad[i + 1], quad[i + 2], quad[i + 3]};
    pdf_obj* ink = pdf_dict_get(ctx, obj, PDF_NAME(InkList));
    for (int i = 0, n = pdf_array_len(ctx, ink); i < n; ++i)
        a.inkList << pointsOf(ctx, pdf_array_get(ctx, ink, i));
    // /L and /Rect hold four numbers each, so they come out as two vertices: the line's ends, or
    // two opposite corners.
    if (type == PDF_ANNOT_LINE)
        a.vertices = pointsOf(ctx, pdf_dict_get(ctx, obj, PDF_NAME(L)));
    else if (type == PDF_ANNOT_POLYGON)
        a.vertices = pointsOf(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Vertices)));
    else if (type == PDF_ANNOT_SQUARE || type == PDF_ANNOT_CIRCLE || type == PDF_ANNOT_FREE_TEXT)
        a.vertices = pointsOf(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Rect)));
    a.color = colorOf(ctx, pdf_dict_get(ctx, obj, PDF_NAME(C))).value_or(Qt::black);
    a.interiorColor = colorOf(ctx, pdf_dict_get(ctx, obj, PDF_NAME(IC)));
    a.opacity = pdf_annot_opacity(ctx, annot);
    a.borderWidth = pdf_annot_border(ctx, annot);
    a.text = textOf(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Contents)));
    a.author = textOf(ctx, pdf_dict_get(ctx, obj, PDF_NAME(T)));
    a.modified = QDateTime::fromSecsSinceEpoch(pdf_annot_modification_date(ctx, annot));
    if (type == PDF_ANNOT_FREE_TEXT && pdf_dict_get(ctx, obj, PDF_NAME(DA))) {
        // A free text's text takes its size and colour from the default appearance; /C, when
        // there, fills its box.
        const char* font = nullptr;
        float size = 0;
        int n = 0;
        float color[4] = {};
        pdf_annot_default_appearance(ctx, annot, &font, &size, &n, color);
        if (size > 0)
            a.fontSize = size;
        // One component is a grey level, repeated for red, green and blue. With any other count
        // the colour set from /C stays.
        if (n == 3)
            a.color = QColor::fromRgbF(color[0], color[1], color[2]);
        else if (n == 1)
            a.color = QColor::fromRgbF(color[0], color[0], color[0]);
    }
    out.name = textOf(ctx, pdf_dict_gets(ctx, obj, "NM"));
    out.key = annotationKey(out.name, pdf_to_num(ctx, obj));
    // /N may also be a dictionary of appearance states, which is not a stream and counts as no
    // appearance.
    out.hasAppearance =
        pdf_is_stream(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, obj, PDF_NAME(AP)), PDF_NAME(N)));
    return true;
}

// Appends the page's annotations of the kinds above to `found`.
void readPage(fz_context* ctx, pdf_document* doc, int index, QList<StoredAnnotation>& found) {
    pdf_page* page = nullptr;
    pdf_annot* annot = nullptr;
    StoredAnnotation current;
    ToolFailure failure;
    // Both change inside the protected block; without fz_var their values could be lost after a
    // long jump, and the page would not be dropped.
    fz_var(page);
    fz_var(annot);
    fz_try(ctx) {
        page = pdf_load_page(ctx, doc, index);
        for (annot = pdf_first_annot(ctx, page); annot; annot = pdf_next_annot(ctx, annot)) {
            // readOne appends quads and ink lines, so without a fresh value those of the
            // annotation before would carry over.
            current = StoredAnnotation();
            if (readOne(ctx, annot, index + 1, current))
                found << current;
        }
    }
    fz_always(ctx) {
        fz_drop_page(ctx, &page->super);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    // Raised here, once the page is dropped and MuPDF's error handling is left, as a C++ exception
    // must not cross it.
    failure.raiseIfFailed(PdfError::tr("无法读取第 %1 页的批注").arg(index + 1));
}

} // namespace

QString annotationKey(const QString& name, int objectNumber) {
    if (!name.isEmpty())
        return name;
    // Object 12 without a name gives "#12".
    return objectNumber > 0 ? QStringLiteral("#%1").arg(objectNumber) : QString();
}

QList<StoredAnnotation> readAnnotations(const QString& path) {
    return readAnnotations(path, {});
}

QList<StoredAnnotation> readAnnotations(const QString& path, const QString& password) {
    // Declared before the document opened with it, so it is destroyed after it.
    ToolContext context;
    auto doc = ToolDoc::open(context, path, password);
    // A cut file would give the annotations of the pages it still has as if they were all.
    doc->requireWhole(path);
    QList<StoredAnnotation> found;
    for (int i = 0, count = doc->pageCount(); i < count; ++i)
        readPage(doc->ctx, doc->doc, i, found);
    return found;
}

QList<StoredAnnotation> readAnnotations(const PdfDocument& document) {
    QList<StoredAnnotation> found;
    for (int i = 0, count = document.pageCount(); i < count; ++i) {
        // A page at a time, so that the pages in view are drawn in between.
        pdf_detail::DocumentCore::Lease slot = document.core().lease();
        // `found` receives copied Qt values and no MuPDF pointers, so it stays valid when the
        // lease ends with each turn of the loop.
        readPage(slot->ctx, slot->doc, i, found);
    }
    return found;
}

} // namespace pdfannotations
