#include "pdf/annotations/annotation_export.h"
#include "pdf/annotations/detail/markup_appearance.h"
#include "pdf/tools/detail/page_edit.h"
#include "pdf/tools/detail/tool_run.h"

#include <QHash>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pdfannotations {

using namespace pdftools::detail;

namespace {

enum pdf_annot_type subtypeOf(PdfAnnotationKind kind) {
    switch (kind) {
    case PdfAnnotationKind::highlight:
        return PDF_ANNOT_HIGHLIGHT;
    case PdfAnnotationKind::underline:
        return PDF_ANNOT_UNDERLINE;
    case PdfAnnotationKind::squiggly:
        return PDF_ANNOT_SQUIGGLY;
    case PdfAnnotationKind::strikeOut:
        return PDF_ANNOT_STRIKE_OUT;
    case PdfAnnotationKind::ink:
        return PDF_ANNOT_INK;
    case PdfAnnotationKind::square:
        return PDF_ANNOT_SQUARE;
    case PdfAnnotationKind::circle:
        return PDF_ANNOT_CIRCLE;
    case PdfAnnotationKind::line:
    case PdfAnnotationKind::arrow:
        return PDF_ANNOT_LINE;
    case PdfAnnotationKind::polygon:
        return PDF_ANNOT_POLYGON;
    case PdfAnnotationKind::freeText:
        break;
    }
    return PDF_ANNOT_FREE_TEXT;
}

bool isTextMarkup(PdfAnnotationKind kind) {
    return kind == PdfAnnotationKind::highlight || kind == PdfAnnotationKind::underline ||
           kind == PdfAnnotationKind::squiggly || kind == PdfAnnotationKind::strikeOut;
}

fz_point pagePoint(QPointF p) {
    return fz_make_point(float(p.x()), float(p.y()));
}

void putRgb(float* out, const QColor& color) {
    out[0] = float(color.redF());
    out[1] = float(color.greenF());
    out[2] = float(color.blueF());
}

// One annotation in plain C values, made before MuPDF is called so that nothing with a
// destructor is created inside a fz_try. Points are in page space; MuPDF's setters take them in
// its page coordinates (after /Rotate and the crop box), so they are mapped on the page.
struct PlainAnnotation {
    explicit PlainAnnotation(const PdfAnnotation& a)
        : source(&a)
        , type(subtypeOf(a.kind))
        , arrow(a.kind == PdfAnnotationKind::arrow)
        , markup(isTextMarkup(a.kind))
        , textFromPage(markup && a.text.isEmpty())
        , hasInterior(a.interiorColor.has_value())
        , opacity(float(a.opacity))
        , border(float(a.borderWidth))
        , fontSize(float(a.fontSize))
        , text(a.text.toUtf8())
        , author(a.author.toUtf8())
        , name(a.name().toUtf8())
        , modified(a.modified.isValid() ? a.modified.toSecsSinceEpoch() : -1)
        , underline(detail::underlineContent(a)) {
        putRgb(color, a.color);
        if (!underline.isEmpty()) {
            const QList<double> dash = detail::underlineDashes(a);
            dashOn = float(dash[0]);
            dashOff = float(dash[1]);
        }
        if (type == PDF_ANNOT_FREE_TEXT) {
            richText = detail::freeTextRichText(a);
            style = detail::freeTextStyle(a);
        }
        if (hasInterior)
            putRgb(interior, *a.interiorColor);
        for (const PdfQuad& q : a.quads)
            quads.push_back(fz_make_quad(float(q.upperLeft.x()), float(q.upperLeft.y()),
                                         float(q.upperRight.x()), float(q.upperRight.y()),
                                         float(q.lowerLeft.x()), float(q.lowerLeft.y()),
                                         float(q.lowerRight.x()), float(q.lowerRight.y())));
        for (const QList<QPointF>& line : a.inkList) {
            inkCounts.push_back(int(line.size()));
            for (QPointF p : line)
                points.push_back(pagePoint(p));
        }
        for (QPointF p : a.vertices)
            points.push_back(pagePoint(p));
    }

    void toPageCoordinates(fz_matrix ctm) {
        for (fz_quad& q : quads)
            q = fz_transform_quad(q, ctm);
        for (fz_point& p : points)
            p = fz_transform_point(p, ctm);
    }

    fz_rect box() const {
        fz_rect r = fz_empty_rect;
        for (const fz_point& p : points)
            r = fz_include_point_in_rect(r, p);
        return r;
    }

    const PdfAnnotation* source;
    enum pdf_annot_type type;
    bool arrow;
    bool markup;
    bool textFromPage;
    bool hasInterior;
    float color[3] = {};
    float interior[3] = {};
    float opacity;
    float border;
    float fontSize;
    QByteArray text;
    QByteArray author;
    QByteArray name;
    int64_t modified;
    QByteArray underline; // a dashed or dotted underline's own appearance content
    float dashOn = 0;
    float dashOff = 0;
    QByteArray richText; // free text
    QByteArray style;
    pdf_obj* appearance = nullptr; // a free text's, made before the page is annotated
    std::vector<fz_quad> quads;
    std::vector<int> inkCounts;
    std::vector<fz_point> points; // the ink's points, or the vertices
};

// The page's text under the quads, a line each, as the annotation's /Contents.
void setMarkedText(fz_context* ctx, pdf_annot* annot, fz_stext_page* text,
                   const PlainAnnotation& a) {
    fz_buffer* buffer = fz_new_buffer(ctx, 256);
    char* line = nullptr;
    fz_var(line);
    fz_try(ctx) {
        for (size_t i = 0; i < a.quads.size(); ++i) {
            line = fz_copy_rectangle(ctx, text, fz_rect_from_quad(a.quads[i]), 0);
            if (i > 0)
                fz_append_byte(ctx, buffer, '\n');
            fz_append_string(ctx, buffer, line);
            fz_free(ctx, line);
            line = nullptr;
        }
        pdf_set_annot_contents(ctx, annot, fz_string_from_buffer(ctx, buffer));
    }
    fz_always(ctx) {
        fz_free(ctx, line);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

void setShape(fz_context* ctx, pdf_annot* annot, const PlainAnnotation& a) {
    const int n = int(a.points.size());
    if (a.markup) {
        pdf_set_annot_quad_points(ctx, annot, int(a.quads.size()), a.quads.data());
    } else if (a.type == PDF_ANNOT_INK) {
        pdf_set_annot_ink_list(ctx, annot, int(a.inkCounts.size()), a.inkCounts.data(),
                               a.points.data());
    } else if (a.type == PDF_ANNOT_LINE && n >= 2) {
        pdf_set_annot_line(ctx, annot, a.points[0], a.points[n - 1]);
        pdf_set_annot_line_ending_styles(ctx, annot, PDF_ANNOT_LE_NONE,
                                         a.arrow ? PDF_ANNOT_LE_OPEN_ARROW : PDF_ANNOT_LE_NONE);
    } else if (a.type == PDF_ANNOT_POLYGON) {
        pdf_set_annot_vertices(ctx, annot, n, a.points.data());
    } else {
        pdf_set_annot_rect(ctx, annot, a.box());
    }
}

// MuPDF's appearance of a free text uses a font without Chinese; the writer's own replaces it.
// The style and rich text are for readers that draw the text afresh.
void setFreeTextAppearance(fz_context* ctx, pdf_annot* annot, const PlainAnnotation& a) {
    pdf_obj* obj = pdf_annot_obj(ctx, annot);
    pdf_dict_putl(ctx, obj, a.appearance, PDF_NAME(AP), PDF_NAME(N), nullptr);
    pdf_dict_put_text_string(ctx, obj, PDF_NAME(DS), a.style.constData());
    pdf_dict_put_text_string(ctx, obj, PDF_NAME(RC), a.richText.constData());
}

// MuPDF draws every underline solid: a dashed or dotted one gets its own appearance, and a
// border style that says so for readers that draw it afresh.
void setDashedUnderline(fz_context* ctx, pdf_document* doc, pdf_annot* annot,
                        const PlainAnnotation& a) {
    pdf_obj* obj = pdf_annot_obj(ctx, annot);
    pdf_obj* resources = pdf_new_dict(ctx, doc, 1);
    fz_buffer* content = nullptr;
    fz_var(content);
    fz_try(ctx) {
        pdf_obj* state = pdf_dict_put_dict(
            ctx, pdf_dict_put_dict(ctx, resources, PDF_NAME(ExtGState), 1), PDF_NAME(H), 2);
        pdf_dict_put_real(ctx, state, PDF_NAME(CA), a.opacity);
        pdf_dict_put_real(ctx, state, PDF_NAME(ca), a.opacity);
        content = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(a.underline.constData()),
            size_t(a.underline.size()));
        pdf_obj* form = pdf_new_xobject(ctx, doc, pdf_dict_get_rect(ctx, obj, PDF_NAME(Rect)),
                                        fz_identity, resources, content);
        pdf_dict_putl_drop(ctx, obj, form, PDF_NAME(AP), PDF_NAME(N), nullptr);
        pdf_obj* border = pdf_dict_put_dict(ctx, obj, PDF_NAME(BS), 3);
        pdf_dict_put(ctx, border, PDF_NAME(S), PDF_NAME(D));
        pdf_obj* dash = pdf_dict_put_array(ctx, border, PDF_NAME(D), 2);
        pdf_array_push_real(ctx, dash, a.dashOn);
        pdf_array_push_real(ctx, dash, a.dashOff);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, content);
        pdf_drop_obj(ctx, resources);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Returns the new annotation, which the caller drops.
pdf_annot* addAnnotation(fz_context* ctx, pdf_page* page, fz_stext_page* text,
                         const PlainAnnotation& a) {
    pdf_annot* annot = pdf_create_annot(ctx, page, a.type);
    fz_try(ctx) {
        setShape(ctx, annot, a);
        if (a.type == PDF_ANNOT_FREE_TEXT) {
            // MuPDF picks a font that has the glyphs when it draws the appearance.
            pdf_set_annot_default_appearance(ctx, annot, "Helv", a.fontSize, 3, a.color);
            pdf_set_annot_border(ctx, annot, 0);
        } else {
            pdf_set_annot_color(ctx, annot, 3, a.color);
            if (!a.markup)
                pdf_set_annot_border(ctx, annot, a.border);
        }
        if (a.hasInterior)
            pdf_set_annot_interior_color(ctx, annot, 3, a.interior);
        pdf_set_annot_opacity(ctx, annot, a.opacity);
        if (a.textFromPage)
            setMarkedText(ctx, annot, text, a);
        else if (!a.text.isEmpty())
            pdf_set_annot_contents(ctx, annot, a.text.constData());
        pdf_set_annot_author(ctx, annot, a.author.constData());
        if (a.modified >= 0)
            pdf_set_annot_modification_date(ctx, annot, a.modified);
        // MuPDF has no name constant for /NM.
        pdf_dict_puts_drop(ctx, pdf_annot_obj(ctx, annot), "NM",
                           pdf_new_text_string(ctx, a.name.constData()));
        pdf_update_annot(ctx, annot);
        if (a.appearance)
            setFreeTextAppearance(ctx, annot, a);
        if (!a.underline.isEmpty())
            setDashedUnderline(ctx, page->doc, annot, a);
    }
    fz_catch(ctx) {
        pdf_drop_annot(ctx, annot);
        fz_rethrow(ctx);
    }
    return annot;
}

// Where an appearance goes on the page: its box, through its /Matrix, fitted into the
// annotation's /Rect (as a reader draws it).
fz_matrix appearancePlacement(fz_context* ctx, pdf_obj* appearance, fz_rect rect) {
    const fz_rect shown =
        fz_transform_rect(pdf_xobject_bbox(ctx, appearance), pdf_xobject_matrix(ctx, appearance));
    const float width = shown.x1 - shown.x0, height = shown.y1 - shown.y0;
    const float sx = width > 0 ? (rect.x1 - rect.x0) / width : 1;
    const float sy = height > 0 ? (rect.y1 - rect.y0) / height : 1;
    return fz_make_matrix(sx, 0, 0, sy, rect.x0 - shown.x0 * sx, rect.y0 - shown.y0 * sy);
}

// Draws each annotation's normal appearance into the page's content, on top of what is there,
// and takes the annotation off the page. The page's own content is put between q and Q first,
// so that a graphics state it leaves behind cannot move the appearances.
void flattenInto(fz_context* ctx, pdf_document* doc, pdf_page* page,
                 const std::vector<pdf_annot*>& annots) {
    pdf_obj* resources = ownResources(ctx, doc, page->obj);
    pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
    if (!xobjects)
        xobjects = pdf_dict_put_dict(ctx, resources, PDF_NAME(XObject), int(annots.size()));
    fz_buffer* content = fz_new_buffer(ctx, 64 * annots.size() + 16);
    fz_try(ctx) {
        fz_append_string(ctx, content, "Q\n");
        int n = 0;
        char name[32];
        for (pdf_annot* annot : annots) {
            pdf_obj* obj = pdf_annot_obj(ctx, annot);
            pdf_obj* appearance = pdf_dict_getl(ctx, obj, PDF_NAME(AP), PDF_NAME(N), nullptr);
            if (pdf_is_stream(ctx, appearance)) {
                // A name the page does not use yet.
                do
                    std::snprintf(name, sizeof name, "LektoAnnot%d", ++n);
                while (pdf_dict_gets(ctx, xobjects, name));
                pdf_dict_puts(ctx, xobjects, name, appearance);
                const fz_matrix m = appearancePlacement(
                    ctx, appearance, pdf_dict_get_rect(ctx, obj, PDF_NAME(Rect)));
                fz_append_printf(ctx, content, "q %g %g %g %g %g %g cm /%s Do Q\n", m.a, m.b, m.c,
                                 m.d, m.e, m.f, name);
            }
            pdf_delete_annot(ctx, page, annot);
        }
        fz_terminate_buffer(ctx, content);
        addContent(ctx, doc, page->obj, "q\n", true);
        addContent(ctx, doc, page->obj, fz_string_from_buffer(ctx, content), false);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, content);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// The appearances of the page's free texts, which need Qt's drawing and so are made outside
// MuPDF's error handling.
void makeFreeTextAppearances(ToolContext& context, ToolDoc& doc, int index,
                             std::vector<PlainAnnotation>& annotations) {
    if (std::none_of(annotations.begin(), annotations.end(),
                     [](const PlainAnnotation& a) { return a.type == PDF_ANNOT_FREE_TEXT; }))
        return;
    fz_context* ctx = doc.ctx;
    fz_matrix ctm = fz_identity;
    ToolFailure failure;
    fz_try(ctx) {
        ctm = shownPage(ctx, doc.doc, index).ctm;
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("无法在第 %1 页添加批注").arg(index + 1));
    std::vector<detail::FreeTextBox> boxes;
    std::vector<PlainAnnotation*> drawn;
    for (PlainAnnotation& a : annotations)
        if (a.type == PDF_ANNOT_FREE_TEXT && !a.appearance) {
            boxes.push_back({a.source, fz_transform_rect(a.box(), ctm)});
            drawn.push_back(&a);
        }
    const std::vector<pdf_obj*> forms = detail::freeTextAppearances(context, doc, boxes, ctm);
    for (size_t i = 0; i < drawn.size(); ++i)
        drawn[i]->appearance = forms[i];
}

// Adds the page's annotations; false with the failure captured when MuPDF gave up.
bool annotatePage(ToolDoc& doc, int index, std::vector<PlainAnnotation>& annotations, bool flatten,
                  ToolFailure& failure) {
    fz_context* ctx = doc.ctx;
    pdf_page* page = nullptr;
    fz_stext_page* text = nullptr;
    std::vector<pdf_annot*> added;
    added.reserve(annotations.size());
    fz_var(page);
    fz_var(text);
    fz_try(ctx) {
        page = pdf_load_page(ctx, doc.doc, index);
        fz_matrix ctm = fz_identity;
        pdf_page_transform(ctx, page, nullptr, &ctm);
        if (std::any_of(annotations.begin(), annotations.end(),
                        [](const PlainAnnotation& a) { return a.textFromPage; }))
            text = fz_new_stext_page_from_page(ctx, &page->super, nullptr);
        for (PlainAnnotation& a : annotations) {
            a.toPageCoordinates(ctm);
            added.push_back(addAnnotation(ctx, page, text, a));
        }
        if (flatten)
            flattenInto(ctx, doc.doc, page, added);
    }
    fz_always(ctx) {
        for (pdf_annot* annot : added)
            pdf_drop_annot(ctx, annot);
        fz_drop_stext_page(ctx, text);
        fz_drop_page(ctx, &page->super);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    return !failure.failed;
}

} // namespace

void exportAnnotations(const QString& input, const QList<PdfAnnotation>& annotations,
                       const pdftools::Output& output, const ExportOptions& options,
                       const pdftools::Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    // The write options keep the input's encryption, with its password.
    auto doc = ToolDoc::open(context, input, options.password);
    // A copy of a repaired file that lost pages would pass for the whole book.
    doc->requireWhole(input);
    const int count = doc->pageCount();
    QList<int> pages; // in the order they first appear
    QHash<int, std::vector<PlainAnnotation>> byPage;
    for (const PdfAnnotation& a : annotations) {
        if (a.pageNumber < 1 || a.pageNumber > count)
            fail(PdfError::tr("批注所在的第 %1 页不在文档中（共 %2 页）")
                     .arg(a.pageNumber)
                     .arg(count));
        auto& list = byPage[a.pageNumber];
        if (list.empty())
            pages << a.pageNumber;
        list.emplace_back(a);
    }
    // Every free text's appearance, dropped when the run ends however it ends.
    struct Forms {
        fz_context* ctx;
        QHash<int, std::vector<PlainAnnotation>>& byPage;
        ~Forms() {
            for (auto& list : byPage)
                for (PlainAnnotation& a : list)
                    pdf_drop_obj(ctx, a.appearance);
        }
    } forms{doc->ctx, byPage};
    for (qsizetype i = 0; i < pages.size(); ++i) {
        makeFreeTextAppearances(context, *doc, pages[i] - 1, byPage[pages[i]]);
        ToolFailure failure;
        if (!annotatePage(*doc, pages[i] - 1, byPage[pages[i]], options.flatten, failure))
            failure.raiseIfFailed(PdfError::tr("无法在第 %1 页添加批注").arg(pages[i]));
        advanceOrStop(progress, int(i + 1), int(pages.size()));
    }
    doc->save(out.tempPath(), writeOptions());
    out.commit();
}

} // namespace pdfannotations
