/*
 * Lays invisible, searchable text over the pages of an existing PDF. The constructor opens the
 * document, the page methods edit it in memory, and finish() writes the result, so it comes after
 * the last page. The page methods share one State with the MuPDF context, the document and a
 * single font, which the first addWords() creates and every later layer reuses. Each layer starts
 * with a mark by which removeEarlierLayer() recognises it; on a given page that call belongs
 * before addWords(), or it would take out the new layer. MuPDF errors are captured inside fz_try
 * and raised as PdfError only after it.
 */
#include "pdf/tools/text_layer_writer.h"

#include "pdf/tools/detail/page_edit.h"
#include "pdf/tools/detail/to_unicode_cmap.h"
#include "pdf/tools/detail/tool_run.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstring>

namespace pdftools {

using namespace detail;

namespace {

// The first line of every layer this writer adds, so that a later run can find it again. The
// layer's stream also closes the "q" the writer puts before the page's own content.
constexpr char kLayerMark[] = "Q\n%LektoTextLayer\n";
// Also the key under which addWords() enters the font in a page's resources; the Tf operator in
// layerContent() must name the same key.
constexpr char kFontName[] = "LektoOcrText";

// The ToUnicode map of codes that are their own UTF-16 units; the surrogate blocks are left out
// (characters beyond them are written as U+FFFD).
QByteArray identityToUnicode() {
    QByteArray ranges;
    int inBlock = 0;
    QByteArray block;
    // The number of ranges stands in front of them, so a block is collected first and written once
    // its count is known.
    auto flush = [&] {
        if (inBlock == 0)
            return;
        ranges += QByteArray::number(inBlock) + " beginbfrange\n" + block + "endbfrange\n";
        block.clear();
        inBlock = 0;
    };
    for (int high = 0; high < 256; ++high) {
        // These are the high bytes of the surrogates, D800 to DFFF.
        if (high >= 0xD8 && high <= 0xDF)
            continue;
        // One range for each high byte, because only the last byte of a code may vary within a
        // bfrange.
        block += QString::asprintf("<%02X00> <%02XFF> <%02X00>\n", high, high, high).toLatin1();
        // A CMap block may hold at most 100 entries: the 248 ranges are written as 100, 100 and
        // 48, the last by the flush after the loop.
        if (++inBlock == 100)
            flush();
    }
    flush();
    return toUnicodeCMap(ranges);
}

// Every glyph of the layer's font is half an em wide.
constexpr int kGlyphWidth = 500;

// A Type0 font whose codes are UTF-16 units, all drawn with the one empty glyph of `glyphless`
// (a TrueType font): the layer is never painted, and one width lets each run be stretched to
// its box. Text extraction measures glyphs by the embedded font, so it must be embedded.
pdf_obj* addLayerFont(fz_context* ctx, pdf_document* doc, const QByteArray& glyphless) {
    // Must be called inside the caller's fz_try, since errors are rethrown through `ctx`. Returns
    // a reference that the caller has to drop.
    pdf_obj* font = nullptr;
    fz_buffer* cmap = nullptr;
    fz_buffer* file = nullptr;
    fz_buffer* gids = nullptr;
    // fz_try is built on setjmp: without fz_var, values assigned inside it could be lost by the
    // time the cleanup blocks read them.
    fz_var(font);
    fz_var(cmap);
    fz_var(file);
    fz_var(gids);
    fz_try(ctx) {
        file = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(glyphless.constData()),
            size_t(glyphless.size()));
        pdf_obj* fontFile = pdf_add_stream(ctx, doc, file, nullptr, 0);
        // Every code to glyph 1, the font's empty glyph.
        QByteArray map(2 * 65536, '\0');
        // Two bytes per code, high byte first: setting the odd positions makes every pair read 00
        // 01.
        for (int i = 1; i < map.size(); i += 2)
            map[i] = 1;
        gids = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(map.constData()), size_t(map.size()));
        pdf_obj* toGlyphs = pdf_add_stream(ctx, doc, gids, nullptr, 0);
        const QByteArray unicode = identityToUnicode();
        cmap = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(unicode.constData()),
            size_t(unicode.size()));
        pdf_obj* toUnicode = pdf_add_stream(ctx, doc, cmap, nullptr, 0);

        pdf_obj* descriptor = pdf_add_new_dict(ctx, doc, 8);
        pdf_dict_put(ctx, descriptor, PDF_NAME(Type), PDF_NAME(FontDescriptor));
        pdf_dict_put_name(ctx, descriptor, PDF_NAME(FontName), kFontName);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Flags), 4);
        pdf_dict_put_rect(ctx, descriptor, PDF_NAME(FontBBox), fz_make_rect(0, -200, 1000, 800));
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(ItalicAngle), 0);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Ascent), 800);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(Descent), -200);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(CapHeight), 700);
        pdf_dict_put_int(ctx, descriptor, PDF_NAME(StemV), 80);
        // The _drop calls hand this function's reference to the dictionary, so on success `font`
        // is the only object reference left to pass on.
        pdf_dict_put_drop(ctx, descriptor, PDF_NAME(FontFile2), fontFile);

        pdf_obj* cid = pdf_add_new_dict(ctx, doc, 7);
        pdf_dict_put(ctx, cid, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, cid, PDF_NAME(Subtype), PDF_NAME(CIDFontType2));
        pdf_dict_put_name(ctx, cid, PDF_NAME(BaseFont), kFontName);
        // A borrowed reference owned by `cid`; it must not be dropped here.
        pdf_obj* info = pdf_dict_put_dict(ctx, cid, PDF_NAME(CIDSystemInfo), 3);
        pdf_dict_put_string(ctx, info, PDF_NAME(Registry), "Adobe", 5);
        pdf_dict_put_string(ctx, info, PDF_NAME(Ordering), "Identity", 8);
        pdf_dict_put_int(ctx, info, PDF_NAME(Supplement), 0);
        // There is no W array, so this default width holds for every code, and layerContent() can
        // work out a word's length from its number of codes alone.
        pdf_dict_put_int(ctx, cid, PDF_NAME(DW), kGlyphWidth);
        pdf_dict_put_drop(ctx, cid, PDF_NAME(CIDToGIDMap), toGlyphs);
        pdf_dict_put_drop(ctx, cid, PDF_NAME(FontDescriptor), descriptor);

        font = pdf_add_new_dict(ctx, doc, 6);
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type0));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), kFontName);
        // Identity-H takes each two-byte code as the CID itself; CIDToGIDMap then leads them all
        // to the empty glyph, and ToUnicode gives back the text.
        pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(Identity_H));
        pdf_obj* descendants = pdf_dict_put_array(ctx, font, PDF_NAME(DescendantFonts), 1);
        pdf_array_push_drop(ctx, descendants, cid);
        pdf_dict_put_drop(ctx, font, PDF_NAME(ToUnicode), toUnicode);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, gids);
        fz_drop_buffer(ctx, file);
        fz_drop_buffer(ctx, cmap);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, font);
        fz_rethrow(ctx);
    }
    return font;
}

// The layer's content: every word its own text object part, with the matrix that puts its
// baseline on the printed word's and the horizontal scaling that makes it as long.
QByteArray layerContent(const QList<LayerWord>& words, fz_matrix toContent) {
    QByteArray content = kLayerMark;
    // Render mode 3 neither fills nor strokes. The font size is 1 because each word's matrix
    // carries the real size.
    content += "BT\n3 Tr\n/";
    content += kFontName;
    content += " 1 Tf\n";
    for (const LayerWord& word : words) {
        QByteArray codes;
        int units = 0;
        for (const QChar c : word.text) {
            // A surrogate pair yields one U+FFFD for its high half and nothing for its low half,
            // so U+20000 counts as one unit. NUL characters are dropped as well.
            const ushort code = c.isSurrogate() ? (c.isHighSurrogate() ? 0xFFFD : 0) : c.unicode();
            if (code == 0)
                continue;
            // Always four hex digits, as the font reads two bytes per code: "A" becomes 0041.
            codes += QByteArray::number(code, 16).rightJustified(4, '0');
            ++units;
        }
        // Units and size are divisors below. Written as !(x > 0), the tests also turn away NaN.
        if (units == 0 || !(word.size > 0) || !(word.advance > 0))
            continue;
        const double radians = word.rotation * M_PI / 180;
        const double dx = std::cos(radians), dy = std::sin(radians);
        // Page units run downwards, so the glyph's up direction is negated: size 12 without
        // rotation gives 12 0 0 -12. A positive rotation turns the word clockwise on the page.
        const fz_matrix shown{float(dx * word.size),  float(dy * word.size),
                              float(dy * word.size),  float(-dx * word.size),
                              float(word.origin.x()), float(word.origin.y())};
        // fz_concat applies its left matrix first: from glyph to page units, then to the page's
        // content space.
        const fz_matrix m = fz_concat(shown, toContent);
        // Tz is the wanted length as a percentage of the natural one. Four codes at size 10 are
        // naturally 4 * 10 * 0.5 = 20 long, so an advance of 30 gives 150. Tz and Tm are set for
        // every word, so none depends on the one before.
        content +=
            QString::asprintf("%.3f Tz %.5f %.5f %.5f %.5f %.3f %.3f Tm <",
                              100.0 * word.advance / (units * word.size * kGlyphWidth / 1000), m.a,
                              m.b, m.c, m.d, m.e, m.f)
                .toLatin1();
        content += codes + "> Tj\n";
    }
    content += "ET\n";
    return content;
}

bool startsWith(fz_context* ctx, pdf_obj* stream, const char* text) {
    // pdf_load_stream decodes the stream, so the mark is found in a deflated layer too. It can
    // throw, so callers need an fz_try around this.
    fz_buffer* buffer = pdf_load_stream(ctx, stream);
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    const size_t length = strlen(text);
    const bool result = size >= length && memcmp(data, text, length) == 0;
    fz_drop_buffer(ctx, buffer);
    return result;
}

} // namespace

// The order of the members matters: `doc` is opened with `context` and, being declared later, is
// destroyed before it.
struct TextLayerWriter::State {
    State(const QString& input, const QString& password, const Output& output,
          QByteArray initialGlyphless)
        : out(output.path, output.replace, {input})
        , doc(ToolDoc::open(context, input, password))
        , glyphless(std::move(initialGlyphless)) {}
    OutputFile out;
    ToolContext context;
    std::unique_ptr<ToolDoc> doc;
    QByteArray glyphless;
    pdf_obj* font = nullptr; // made with the first layer
    int pages = 0;
};

TextLayerWriter::TextLayerWriter(const QString& input, const QString& password,
                                 const Output& output, const QByteArray& glyphlessFont)
    : _state(std::make_unique<State>(input, password, output, glyphlessFont)) {
    _state->pages = _state->doc->pageCount();
}

TextLayerWriter::~TextLayerWriter() {
    // Has to happen here, while the context still exists; _state is destroyed after this body. The
    // font is null if no layer was added, which pdf_drop_obj accepts.
    pdf_drop_obj(_state->context.ctx, _state->font);
}

int TextLayerWriter::pageCount() const {
    return _state->pages;
}

void TextLayerWriter::removeEarlierLayer(int pageNumber) {
    fz_context* ctx = _state->context.ctx;
    pdf_document* doc = _state->doc->doc;
    ToolFailure failure;
    fz_try(ctx) {
        // Page numbers count from 1 in this class and from 0 in MuPDF.
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, pageNumber - 1);
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        // Searches from the end, where layers are appended, and stops before entry 0, the place of
        // the "q". A Contents that is not an array has length 0 and is left alone.
        for (int i = pdf_array_len(ctx, contents) - 1; i > 0; --i) {
            if (!startsWith(ctx, pdf_array_get(ctx, contents, i), kLayerMark))
                continue;
            // The layer goes first: deleting entry 0 before it would shift the layer to i - 1.
            pdf_array_delete(ctx, contents, i);
            // The "q" that the layer's stream closed.
            if (startsWith(ctx, pdf_array_get(ctx, contents, 0), "q\n"))
                pdf_array_delete(ctx, contents, 0);
            break;
        }
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法读取").arg(pageNumber));
}

// Gives one box per character, not per word or line, leaving out spaces and tabs.
QList<QRectF> TextLayerWriter::textBoxes(int pageNumber) {
    fz_context* ctx = _state->context.ctx;
    pdf_document* doc = _state->doc->doc;
    fz_page* page = nullptr;
    fz_stext_page* text = nullptr;
    fz_rect shown = fz_empty_rect;
    fz_var(page);
    fz_var(text);
    ToolFailure failure;
    fz_try(ctx) {
        page = fz_load_page(ctx, &doc->super, pageNumber - 1);
        shown = fz_bound_page(ctx, page);
        text = fz_new_stext_page_from_page(ctx, page, nullptr);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    // Filled outside fz_try, because an error's longjmp would skip the list's destructor.
    QList<QRectF> boxes;
    if (!failure.failed) {
        for (fz_stext_block* block = text->first_block; block; block = block->next) {
            if (block->type != FZ_STEXT_BLOCK_TEXT)
                continue;
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next)
                for (fz_stext_char* c = line->first_char; c; c = c->next) {
                    if (c->c == ' ' || c->c == '\t')
                        continue;
                    const fz_rect r = fz_rect_from_quad(c->quad);
                    // Made relative to the shown page's top left corner, the origin addWords()
                    // uses too: with shown.x0 at 20, a character at 50 gets x = 30.
                    boxes.append(
                        QRectF(r.x0 - shown.x0, r.y0 - shown.y0, r.x1 - r.x0, r.y1 - r.y0));
                }
        }
    }
    // Both are released before raiseIfFailed(), which may throw; after a failure either can be
    // null, which the drop functions accept.
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法读取").arg(pageNumber));
    return boxes;
}

void TextLayerWriter::addWords(int pageNumber, const QList<LayerWord>& words) {
    // A page without words keeps its content as it is, and does not cause the font to be made.
    if (words.isEmpty())
        return;
    fz_context* ctx = _state->context.ctx;
    pdf_document* doc = _state->doc->doc;
    ShownPage target;
    ToolFailure failure;
    fz_try(ctx) {
        target = shownPage(ctx, doc, pageNumber - 1);
        if (!_state->font)
            _state->font = addLayerFont(ctx, doc, _state->glyphless);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法读取").arg(pageNumber));

    // Page units start at the shown page's top-left corner.
    const fz_matrix toContent =
        fz_concat(fz_translate(target.shown.x0, target.shown.y0), fz_invert_matrix(target.ctm));
    pdf_obj* page = target.page;
    // A page's layer is some 100 KB of text, held until the whole file is written: deflated
    // now, a thousand pages take tens of megabytes rather than a hundred or more.
    const QByteArray content = qCompress(layerContent(words, toContent)).sliced(4);
    pdf_obj* font = _state->font;
    fz_try(ctx) {
        pdf_obj* resources = ownResources(ctx, doc, page);
        pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
        if (!fonts)
            fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1);
        // The dictionary takes its own reference, so _state->font stays valid for the next page.
        pdf_dict_puts(ctx, fonts, kFontName, font);
        // Together with the "Q" that opens the layer, this undoes any matrix or clipping the
        // page's content leaves set, which would otherwise move or cut the words.
        addContent(ctx, doc, page, "q\n", true);
        addDeflatedContent(ctx, doc, page,
                           reinterpret_cast<const unsigned char*>(content.constData()),
                           size_t(content.size()), false);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法添加文字层").arg(pageNumber));
}

void TextLayerWriter::finish() {
    // A failed save throws, so commit() is reached only once the temporary file has been written.
    _state->doc->save(_state->out.tempPath(), writeOptions());
    _state->out.commit();
}

} // namespace pdftools
