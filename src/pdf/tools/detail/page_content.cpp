/*
 * Reads one page through MuPDF into words, text runs and ruling lines, and draws a page with its
 * text taken out. For rulings the page is run through a RuleDevice, whose callbacks collect
 * straight lines from strokes and thin fills; addLine splits the structured text by the gaps
 * between characters. MuPDF errors are captured in fz_catch and raised as exceptions once the
 * MuPDF objects are released or owned by a holder. renderWithoutText changes the loaded document,
 * so a page's text has to be read first.
 */
#include "pdf/tools/detail/page_content.h"

#include "pdf/pdf_error.h"

#include <algorithm>
#include <cmath>

namespace pdftools::detail {

using pdf_detail::ToolDoc;
using pdf_detail::ToolFailure;

namespace {

// Characters further apart than this share of their size start a new word, and further than a
// whole size a new text run.
constexpr double kWordGap = 0.3;
constexpr double kRunGap = 1.0;
// A filled rectangle thinner than this (points) is a drawn rule.
constexpr float kRuleThickness = 3;
// Pages with more rules than this are drawings; the first ones are enough for any table.
constexpr int kMaxRules = 4096;

// A MuPDF device with its own state. `super` must stay the first member, because the callbacks
// cast the fz_device pointer back to RuleDevice. MuPDF allocates it zeroed and without
// constructors, so count starts at 0 and only plain C members may be added.
struct RuleDevice {
    fz_device super;
    fz_matrix ctm;
    fz_point current;
    fz_point start;
    int count;
    float rules[kMaxRules][4];
};

// Keeps a segment only if it is nearly horizontal or vertical: (10, 20) to (200, 20.3) is stored
// with both y at 20. Slanted segments, and those beyond kMaxRules, are dropped silently.
void addRule(RuleDevice* dev, fz_point a, fz_point b) {
    const bool straight = std::fabs(a.x - b.x) < 0.5f || std::fabs(a.y - b.y) < 0.5f;
    if (!straight || dev->count >= kMaxRules)
        return;
    // Straight up to half a point: stored exactly straight.
    if (std::fabs(a.x - b.x) < 0.5f)
        b.x = a.x;
    else
        b.y = a.y;
    float* rule = dev->rules[dev->count++];
    rule[0] = a.x;
    rule[1] = a.y;
    rule[2] = b.x;
    rule[3] = b.y;
}

void ruleMoveTo(fz_context*, void* arg, float x, float y) {
    auto* dev = static_cast<RuleDevice*>(arg);
    // Points are transformed as they arrive, so addRule tests straightness on the page and not in
    // the path's own, possibly rotated, space.
    dev->current = dev->start = fz_transform_point_xy(x, y, dev->ctm);
}

void ruleLineTo(fz_context*, void* arg, float x, float y) {
    auto* dev = static_cast<RuleDevice*>(arg);
    const fz_point next = fz_transform_point_xy(x, y, dev->ctm);
    addRule(dev, dev->current, next);
    dev->current = next;
}

// A curve gives no rule, but its end point becomes the current one, so that a following line
// starts in the right place.
void ruleCurveTo(fz_context*, void* arg, float, float, float, float, float x3, float y3) {
    auto* dev = static_cast<RuleDevice*>(arg);
    dev->current = fz_transform_point_xy(x3, y3, dev->ctm);
}

void ruleClose(fz_context*, void* arg) {
    auto* dev = static_cast<RuleDevice*>(arg);
    addRule(dev, dev->current, dev->start);
    dev->current = dev->start;
}

void ruleRect(fz_context*, void* arg, float x1, float y1, float x2, float y2) {
    auto* dev = static_cast<RuleDevice*>(arg);
    const fz_point a = fz_transform_point_xy(x1, y1, dev->ctm);
    const fz_point b = fz_transform_point_xy(x2, y1, dev->ctm);
    const fz_point c = fz_transform_point_xy(x2, y2, dev->ctm);
    const fz_point d = fz_transform_point_xy(x1, y2, dev->ctm);
    addRule(dev, a, b);
    addRule(dev, b, c);
    addRule(dev, c, d);
    addRule(dev, d, a);
    dev->current = dev->start = a;
}

// The null entries are optional path commands, which fz_walk_path passes to ruleCurveTo as
// ordinary curves.
const fz_path_walker kRuleWalker = {ruleMoveTo, ruleLineTo, ruleCurveTo, ruleClose,
                                    nullptr,    nullptr,    nullptr,     ruleRect};

void strokeRules(fz_context* ctx, fz_device* device, const fz_path* path, const fz_stroke_state*,
                 fz_matrix ctm, fz_colorspace*, const float*, float, fz_color_params) {
    auto* dev = reinterpret_cast<RuleDevice*>(device);
    // Has to be set before the walk, since the walker callbacks transform each point with it.
    dev->ctm = ctm;
    fz_walk_path(ctx, path, &kRuleWalker, dev);
}

// Tables often draw their rules as thin filled rectangles.
void fillRules(fz_context* ctx, fz_device* device, const fz_path* path, int, fz_matrix ctm,
               fz_colorspace*, const float*, float, fz_color_params) {
    auto* dev = reinterpret_cast<RuleDevice*>(device);
    // The bounding box stands in for the shape, and a thin one becomes its centre line: a fill
    // from (10, 50) to (200, 51) is 1 point high and gives a rule at y = 50.5.
    const fz_rect r = fz_bound_path(ctx, path, nullptr, ctm);
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (w < kRuleThickness && h > w)
        addRule(dev, {(r.x0 + r.x1) / 2, r.y0}, {(r.x0 + r.x1) / 2, r.y1});
    else if (h < kRuleThickness && w > h)
        addRule(dev, {r.x0, (r.y0 + r.y1) / 2}, {r.x1, (r.y0 + r.y1) / 2});
}

QRectF rectOf(fz_rect r) {
    return QRectF(QPointF(r.x0, r.y0), QPointF(r.x1, r.y1));
}

// Words and runs of one structured-text line. Plain C data only is read here, outside any
// fz_try.
void addLine(const fz_stext_line* line, PageContent& content) {
    WordBox word;
    TextRun run;
    // Sizes of the run's visible characters; spaces are left out so that they don't sway the font
    // size.
    QList<double> sizes;
    const auto endWord = [&] {
        if (!word.text.isEmpty())
            content.words.append(word);
        word = {};
    };
    // Closes the open word first, then stores the run unless it is blank. The font size is the
    // middle one after sorting, so a few odd characters don't change it: 10, 10, 18 gives 10.
    const auto endRun = [&] {
        endWord();
        run.text = run.text.trimmed();
        if (!run.text.isEmpty()) {
            std::sort(sizes.begin(), sizes.end());
            run.fontSize = sizes[sizes.size() / 2];
            content.runs.append(run);
        }
        run = {};
        sizes.clear();
    };
    double lastRight = 0;
    for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
        const QRectF box = rectOf(fz_rect_from_quad(ch->quad));
        const QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch->c), 1);
        // At size 10, a gap of 4 exceeds 3 and ends the word, while a gap of 12 exceeds 10 and
        // ends the run and its word. For the first character both texts are empty, so the initial
        // lastRight has no effect.
        const double gap = box.left() - lastRight;
        if (!run.text.isEmpty() && gap > kRunGap * ch->size)
            endRun();
        else if (!word.text.isEmpty() && gap > kWordGap * ch->size)
            endWord();
        lastRight = box.right();
        run.text += text;
        run.box = run.box.united(box);
        // A blank character stays in the run's text but ends the word, and never becomes part of
        // one.
        if (text.trimmed().isEmpty()) {
            endWord();
            continue;
        }
        sizes.append(ch->size);
        word.text += text;
        word.box = word.box.united(box);
    }
    endRun();
}

// A loaded page, dropped with its holder.
struct PageHolder {
    // Dropping a null page does nothing, so the holder also works when loading failed.
    fz_context* ctx;
    fz_page* page = nullptr;
    ~PageHolder() { fz_drop_page(ctx, page); }
};

void loadPage(ToolDoc& doc, int index, PageHolder& holder) {
    fz_context* ctx = doc.ctx;
    ToolFailure failure;
    fz_try(ctx) {
        // Stored straight in the caller's holder, which then drops the page whichever way the
        // caller is left.
        holder.page = fz_load_page(ctx, &doc.doc->super, index);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法转换").arg(index + 1));
}

} // namespace

PageContent readPage(ToolDoc& doc, int index, bool withRulings) {
    fz_context* ctx = doc.ctx;
    PageHolder holder{ctx};
    loadPage(doc, index, holder);
    fz_page* page = holder.page;
    fz_stext_page* text = nullptr;
    RuleDevice* rules = nullptr;
    fz_rect bounds{};
    ToolFailure failure;
    // fz_try is built on setjmp: without fz_var the values assigned inside could be lost after an
    // error, and the drops below would miss them.
    fz_var(text);
    fz_var(rules);
    fz_try(ctx) {
        bounds = fz_bound_page(ctx, page);
        fz_stext_options options{};
        text = fz_new_stext_page_from_page(ctx, page, &options);
        if (withRulings) {
            rules = fz_new_derived_device(ctx, RuleDevice);
            // Only strokes and fills are handled; MuPDF skips device calls without a callback, so
            // text and images add nothing.
            rules->super.stroke_path = strokeRules;
            rules->super.fill_path = fillRules;
            fz_run_page(ctx, page, &rules->super, fz_identity, nullptr);
            fz_close_device(ctx, &rules->super);
        }
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    // Qt containers are filled only after the fz_try block, because an error's longjmp would skip
    // their destructors.
    PageContent content;
    if (!failure.failed) {
        content.size = QSizeF(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
        // Page units start at the page's top-left corner.
        const QPointF origin(bounds.x0, bounds.y0);
        for (fz_stext_block* block = text->first_block; block; block = block->next)
            if (block->type == FZ_STEXT_BLOCK_TEXT)
                for (fz_stext_line* line = block->u.t.first_line; line; line = line->next)
                    addLine(line, content);
        for (WordBox& word : content.words)
            word.box.translate(-origin);
        for (TextRun& run : content.runs)
            run.box.translate(-origin);
        // `rules` is null when no rulings were asked for, which ends the loop at once.
        for (int i = 0; rules && i < rules->count; ++i) {
            const float* r = rules->rules[i];
            content.rulings.append(QLineF(r[0], r[1], r[2], r[3]).translated(-origin));
        }
    }
    if (rules)
        fz_drop_device(ctx, &rules->super);
    fz_drop_stext_page(ctx, text);
    // Raised after the drops, so that the exception leaks neither the device nor the text page.
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法转换").arg(index + 1));
    return content;
}

namespace {

// A nonzero result tells MuPDF's text filter to remove the glyph.
int dropEveryGlyph(fz_context*, void*, int*, int, fz_matrix, fz_matrix, fz_rect) {
    return 1;
}

} // namespace

QByteArray renderWithoutText(ToolDoc& doc, int index, double scale) {
    fz_context* ctx = doc.ctx;
    PageHolder holder{ctx};
    loadPage(doc, index, holder);
    fz_page* page = holder.page;
    fz_pixmap* pixmap = nullptr;
    fz_buffer* png = nullptr;
    ToolFailure failure;
    fz_var(pixmap);
    fz_var(png);
    fz_try(ctx) {
        pdf_filter_options filter{};
        filter.text_filter = dropEveryGlyph;
        filter.sanitize = 1;
        // Recursing reaches text inside form XObjects. Instancing the forms gives each use its own
        // copy, so a form shared with another page keeps its text there.
        filter.recurse = 1;
        filter.instance_forms = 1;
        // Must run before rendering, as the pixmap is drawn from the rewritten contents.
        pdf_filter_page_contents(ctx, doc.doc, reinterpret_cast<pdf_page*>(page), &filter);
        pixmap = fz_new_pixmap_from_page(ctx, page, fz_scale(float(scale), float(scale)),
                                         fz_device_rgb(ctx), 0);
        png = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    QByteArray bytes;
    if (png) {
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, png, &data);
        // Copies the bytes, since `data` points into the buffer dropped just below.
        bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    fz_drop_buffer(ctx, png);
    fz_drop_pixmap(ctx, pixmap);
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法转换").arg(index + 1));
    return bytes;
}

} // namespace pdftools::detail
