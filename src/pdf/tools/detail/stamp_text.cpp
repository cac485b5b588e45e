/*
 * Lays out a line of text while noting which characters each glyph stands for, then uses those
 * notes to make the text in a finished PDF searchable and copyable. The link between the two
 * halves is order: the glyph texts follow the order in which the runs are drawn, and
 * writeToUnicode pairs them one by one with the glyph codes read back from the page contents. The
 * remaining functions copy pages of one document into another as form XObjects, sharing fonts
 * between them.
 */
#include "pdf/tools/detail/stamp_text.h"

#include "pdf/tools/detail/to_unicode_cmap.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <limits>
#include <map>
#include <tuple>

namespace pdftools::detail {

using pdf_detail::ToolDoc;
using pdf_detail::ToolFailure;

namespace {

// A drawn glyph: its index in its font and where it stands, which no other glyph of the line
// shares.
using GlyphKey = std::tuple<quint32, qint64, qint64>;

// Positions are rounded to 1/64 so that the same glyph, fetched by separate glyphRuns calls, gets
// an equal key despite small floating-point differences: x = 10.5 and x = 10.501 both give 672.
GlyphKey keyOf(quint32 glyph, QPointF position) {
    return {glyph, qRound64(position.x() * 64), qRound64(position.y() * 64)};
}

} // namespace

StampText::StampText(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // About 8.4 million units, so that the width does not limit the single line created here.
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    line.setPosition(QPointF());
    layout.endLayout();
    // The height is ascent plus descent, without the font's leading.
    _size = QSizeF(line.naturalTextWidth(), line.ascent() + line.descent());
    _runs = line.glyphRuns();

    // Each character (as the user sees one) goes to the first glyph it is drawn with; a glyph
    // drawn for several characters (a ligature) stands for all of them.
    std::map<GlyphKey, QString> texts;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary returns -1 past the end, which ends the loop; an empty text never enters it.
    for (int from = 0, to = characters.toNextBoundary(); to > from;
         from = to, to = characters.toNextBoundary()) {
        // Declared outside the loop over the runs, so a character drawn from several runs is still
        // counted once. An "e" with a combining accent drawn as two glyphs gives both code units
        // to the first and leaves the second an empty text. For an "fi" ligature, "f" and then "i"
        // are added to the same entry.
        bool first = true;
        for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                QString& held = texts[keyOf(glyphs[i], positions[i])];
                if (first)
                    held += text.mid(from, to - from);
                first = false;
            }
        }
    }
    // Walks the runs exactly as draw does, giving one entry per glyph, empty ones included.
    // Changing the order here or in draw would break the pairing in writeToUnicode.
    for (const QGlyphRun& run : _runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            _glyphTexts.append(texts[keyOf(glyphs[i], positions[i])]);
    }
}

// The line was placed at the origin, so glyph positions count from its top left corner and topLeft
// is simply added to them.
void StampText::draw(QPainter& painter, QPointF topLeft) const {
    for (const QGlyphRun& run : _runs)
        painter.drawGlyphRun(topLeft, run);
}

namespace {

// One glyph shown by the content: the font it is shown with (null for one that is not a
// two-byte Identity font) and its code.
struct ShownGlyph {
    // Borrowed from the document, not owned. The pointer itself identifies the font when codes are
    // grouped.
    pdf_obj* font;
    unsigned short code;
};

bool isIdentityFont(fz_context* ctx, pdf_obj* font) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)) &&
           pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Encoding)), PDF_NAME(Identity_H));
}

// Appends a ShownGlyph to `shown` for every glyph code the content shows with Tj.
void readShownGlyphs(fz_context* ctx, pdf_document* doc, pdf_obj* page, fz_buffer* shown) {
    pdf_lexbuf lexbuf;
    pdf_lexbuf_init(ctx, &lexbuf, PDF_LEXBUF_SMALL);
    fz_stream* stream = nullptr;
    // fz_try is built on setjmp, so a local changed inside it must be marked with fz_var for the
    // cleanup blocks to see its current value.
    fz_var(stream);
    fz_try(ctx) {
        pdf_obj* fonts = pdf_dict_get(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)),
                                      PDF_NAME(Font));
        stream = pdf_open_contents_stream(ctx, doc, pdf_dict_get(ctx, page, PDF_NAME(Contents)));
        pdf_obj* font = nullptr;
        // Operands come before their operator in a content stream, so the last name and the last
        // string seen are the ones that Tf and Tj use.
        char name[256] = "";
        unsigned char codes[1024];
        size_t codeBytes = 0;
        for (pdf_token token; (token = pdf_lex(ctx, stream, &lexbuf)) != PDF_TOK_EOF;) {
            if (token == PDF_TOK_NAME) {
                fz_strlcpy(name, lexbuf.scratch, sizeof name);
            } else if (token == PDF_TOK_STRING) {
                // Keeps at most 1024 bytes, or 512 codes, of one string.
                codeBytes = fz_mini(size_t(lexbuf.len), sizeof codes);
                memcpy(codes, lexbuf.scratch, codeBytes);
            } else if (token == PDF_TOK_KEYWORD && !strcmp(lexbuf.scratch, "Tf")) {
                // Resolving the reference gives the same pointer wherever the font object is used,
                // so pages that share a font also share its map.
                font = pdf_resolve_indirect(ctx, pdf_dict_gets(ctx, fonts, name));
                // Glyphs in other fonts are still recorded, with a null font, so that the count
                // and order stay in step with the texts.
                if (!isIdentityFont(ctx, font))
                    font = nullptr;
            } else if (token == PDF_TOK_KEYWORD && !strcmp(lexbuf.scratch, "Tj")) {
                for (size_t i = 0; i + 1 < codeBytes; i += 2) {
                    // The high byte comes first: 0x01 0x2C is code 300.
                    const ShownGlyph glyph{font, (unsigned short)(codes[i] << 8 | codes[i + 1])};
                    fz_append_data(ctx, shown, &glyph, sizeof glyph);
                }
            }
        }
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, stream);
        pdf_lexbuf_fin(ctx, &lexbuf);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Gives big-endian UTF-16 as hex digits, the form a CMap expects: "fi" becomes 00660069, and a
// character beyond U+FFFF becomes its two surrogates.
QByteArray hex(const QString& text) {
    QByteArray units;
    for (const QChar c : text)
        units.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return units.toHex().toUpper();
}

// The ToUnicode CMap of two-byte codes, in blocks of at most 100 entries as the format asks.
QByteArray charCMap(const std::map<unsigned short, QString>& texts) {
    // 250 entries make blocks of 100, 100 and 50. Code 3 standing for "fi" is written as <0003>
    // <00660069>.
    QByteArray mappings;
    auto it = texts.begin();
    while (it != texts.end()) {
        QByteArray block;
        int count = 0;
        for (; it != texts.end() && count < 100; ++it, ++count)
            block += '<' + hex(QString(QChar(it->first))) + "> <" + hex(it->second) + ">\n";
        mappings += QByteArray::number(count) + " beginbfchar\n" + block + "endbfchar\n";
    }
    return toUnicodeCMap(mappings);
}

void putToUnicode(fz_context* ctx, pdf_document* doc, pdf_obj* font, const QByteArray& cmap,
                  ToolFailure& failure) {
    fz_buffer* buffer = nullptr;
    fz_var(buffer);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(cmap.constData()), size_t(cmap.size()));
        // The dictionary takes over the new stream's reference and any earlier ToUnicode entry is
        // replaced; only the buffer is left to drop.
        pdf_dict_put_drop(ctx, font, PDF_NAME(ToUnicode),
                          pdf_add_stream(ctx, doc, buffer, nullptr, 0));
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

// The glyphs page `page` shows, as ShownGlyph records; null with the failure captured.
fz_buffer* shownGlyphs(fz_context* ctx, pdf_document* doc, int page, ToolFailure& failure) {
    fz_buffer* shown = nullptr;
    fz_var(shown);
    fz_try(ctx) {
        shown = fz_new_buffer(ctx, 256);
        readShownGlyphs(ctx, doc, pdf_lookup_page_obj(ctx, doc, page), shown);
    }
    fz_catch(ctx) {
        // A partly filled buffer is discarded on failure. On success the caller owns the result
        // and must drop it.
        fz_drop_buffer(ctx, shown);
        shown = nullptr;
        failure.capture(ctx);
    }
    return shown;
}

} // namespace

// Entry i of the list belongs to page i and must hold one text per glyph in drawing order. Fonts
// are changed only after the loop over the pages has ended.
void writeToUnicode(ToolDoc& doc, const QList<QStringList>& glyphTextsOfPages,
                    const QString& failureText) {
    fz_context* ctx = doc.ctx;
    ToolFailure failure;
    // Codes and texts are paired in order, per font and page; fonts the pages share get one map of
    // all the pages' codes. A code shown for two texts keeps the first.
    std::map<pdf_obj*, std::map<unsigned short, QString>> maps;
    for (qsizetype page = 0; page < glyphTextsOfPages.size() && !failure.failed; ++page) {
        fz_buffer* shown = shownGlyphs(ctx, doc.doc, int(page), failure);
        if (!failure.failed) {
            const QStringList& glyphTexts = glyphTextsOfPages[page];
            unsigned char* data = nullptr;
            const size_t size = fz_buffer_storage(ctx, shown, &data);
            const qsizetype count = qsizetype(size / sizeof(ShownGlyph));
            // Pairing by position works only if both sides have the same length. With 12 codes and
            // 11 texts there is no telling where they diverge, so such a page adds nothing.
            for (qsizetype i = 0; count == glyphTexts.size() && i < count; ++i) {
                ShownGlyph glyph;
                // Copied out because the buffer is plain bytes with no promise of alignment for
                // the struct.
                memcpy(&glyph, data + size_t(i) * sizeof glyph, sizeof glyph);
                // Empty texts are skipped, so a later use of the same code can still supply one.
                if (glyph.font && !glyphTexts[i].isEmpty())
                    maps[glyph.font].try_emplace(glyph.code, glyphTexts[i]);
            }
        }
        fz_drop_buffer(ctx, shown);
    }
    failure.raiseIfFailed(failureText);

    for (const auto& [font, texts] : maps) {
        putToUnicode(ctx, doc.doc, font, charCMap(texts), failure);
        failure.raiseIfFailed(failureText);
    }
}

// Form i and box i belong to page i of the source. The caller owns the returned references and
// must drop them.
std::vector<pdf_obj*> pagesAsForms(ToolDoc& target, ToolDoc& source, std::vector<fz_rect>& boxes,
                                   const QString& failureText) {
    fz_context* ctx = target.ctx;
    pdf_graft_map* map = nullptr;
    pdf_obj* resources = nullptr;
    fz_buffer* content = nullptr;
    ToolFailure failure;
    const int count = source.pageCount();
    // Created before fz_try because a MuPDF error jumps out without running C++ destructors.
    std::vector<pdf_obj*> forms(size_t(count), nullptr);
    boxes.assign(size_t(count), fz_empty_rect);
    fz_var(map);
    fz_var(resources);
    fz_var(content);
    fz_try(ctx) {
        // One map for all pages: what they share (the embedded fonts) is copied once.
        map = pdf_new_graft_map(ctx, target.doc);
        for (int i = 0; i < count; ++i) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, source.doc, i);
            boxes[size_t(i)] =
                pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
            // An object belongs to one document, so the resources must be copied into the target
            // before a form there can refer to them. They may be inherited from a parent node of
            // the page tree.
            resources = pdf_graft_mapped_object(
                ctx, map, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)));
            // Takes Contents as a single stream object, whereas pdf_open_contents_stream, used
            // above, also accepts an array of streams.
            content = pdf_load_stream(ctx, pdf_dict_get(ctx, page, PDF_NAME(Contents)));
            forms[size_t(i)] =
                pdf_new_xobject(ctx, target.doc, boxes[size_t(i)], fz_identity, resources, content);
            fz_drop_buffer(ctx, content);
            // Cleared after each drop; otherwise an error on the next page would make the cleanup
            // block drop the same reference twice.
            content = nullptr;
            pdf_drop_obj(ctx, resources);
            resources = nullptr;
        }
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, content);
        pdf_drop_obj(ctx, resources);
        pdf_drop_graft_map(ctx, map);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    // Pages not reached still hold null, which pdf_drop_obj ignores.
    if (failure.failed)
        for (pdf_obj* form : forms)
            pdf_drop_obj(ctx, form);
    failure.raiseIfFailed(failureText);
    return forms;
}

pdf_obj* firstPageAsForm(ToolDoc& target, ToolDoc& source, fz_rect* box,
                         const QString& failureText) {
    std::vector<fz_rect> boxes;
    std::vector<pdf_obj*> forms = pagesAsForms(target, source, boxes, failureText);
    // Every page is converted, but only the first reference passes to the caller; the others are
    // released here.
    for (size_t i = 1; i < forms.size(); ++i)
        pdf_drop_obj(target.ctx, forms[i]);
    if (forms.empty())
        throw PdfError(PdfError::Kind::other, failureText);
    *box = boxes.front();
    return forms.front();
}

} // namespace pdftools::detail
