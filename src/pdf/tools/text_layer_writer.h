#pragma once

#include "pdf/tools/pdf_tools.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

namespace pdftools {

// A word of an invisible text layer, in page units (points from the displayed page's top-left,
// y down).
struct LayerWord {
    QString text;
    QPointF origin;     // where its baseline starts
    double advance = 0; // its length along the baseline
    double size = 0;    // its line's height
    int rotation = 0;   // the clockwise turn of its baseline on the displayed page
};

// A copy of a PDF with invisible text (render mode 3) over chosen pages, each word stretched to
// the length of the printed word so that selecting and searching it marks the printed word. The
// text is in a font without glyphs whose codes are the characters themselves (with a ToUnicode
// map), so that any script, Chinese included, is copied and found as written. Nothing else of the
// page changes. Written through OutputFile: nothing is left behind unless finish() succeeds.
//
// Threads: one thread at a time; the calls block on the file's work.
class TextLayerWriter {
public:
    // Opens `input` (PdfError as ToolDoc::open: a wrong or missing password is
    // passwordProtected) and reserves `output`. An encrypted input stays encrypted alike.
    // `glyphlessFont` is a TrueType font whose glyph 1 is empty, embedded for the layer.
    TextLayerWriter(const QString& input, const QString& password, const Output& output,
                    const QByteArray& glyphlessFont);
    ~TextLayerWriter();
    TextLayerWriter(const TextLayerWriter&) = delete;
    TextLayerWriter& operator=(const TextLayerWriter&) = delete;

    int pageCount() const;
    // Drops the layer an earlier run of this writer gave the page (1-based), if any; any other
    // text stays.
    void removeEarlierLayer(int pageNumber);
    // The boxes (page units) of the characters the page shows as text now, in this copy: what a
    // new layer must not say a second time.
    QList<QRectF> textBoxes(int pageNumber);
    void addWords(int pageNumber, const QList<LayerWord>& words);
    // Writes the document and puts it in place; throws PdfError.
    void finish();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace pdftools
