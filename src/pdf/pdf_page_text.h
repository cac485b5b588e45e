#pragma once

#include "pdf/page_text_ranges.h"
#include "pdf/pdf_geometry.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>

// The text of one page with a box for every character, as the engine extracted it.
//
// text() is the page's text in reading order: the characters of each line, one "\n" between
// lines. Every index is a UTF-16 index into text() (the index space of TextRange and
// PageTextRanges); a character outside the BMP has two indices that share one box, and a line
// break has an empty box. Boxes are in page units (see pdf_geometry.h).
//
// On a turned page the lines run down, up or right to left in page units. `readingTurn` is that
// quarter turn (0, 90, 180 or 270 degrees clockwise, the way most of the characters are written):
// carets are found in the reading frame it undoes, where lines run left to right and follow each
// other downwards.
//
// Immutable once made: the engine hands it out as std::shared_ptr<const PdfPageText> and any
// number of threads may read it at once.
class PdfPageText {
public:
    struct Line {
        int start = 0; // first character
        int end = 0;   // one past the last character; the "\n" after the line is not included
        QRectF bounds; // page units
    };

    PdfPageText() = default;
    PdfPageText(PdfPageGeometry geometry, QString text, QList<QRectF> boxes, QList<Line> lines,
                int readingTurn = 0, bool drawsImages = false);

    int pageNumber() const { return _geometry.pageNumber; }
    const PdfPageGeometry& geometry() const { return _geometry; }
    const QString& text() const { return _text; }
    const QList<QRectF>& charBoxes() const { return _boxes; }
    const QList<Line>& lines() const { return _lines; }
    // Whether the page draws an image: a page that does and has no characters is likely a scan.
    bool drawsImages() const { return _drawsImages; }

    // The character whose box contains the point, or -1.
    int charIndexAt(QPointF pageUnits) const;
    // Whether a character's box lies within `margin` (page units) of the point.
    bool isNearText(QPointF pageUnits, double margin) const;
    // The insertion point (0..text().size()) nearest the point: on the nearest line, before the
    // first character whose middle lies after the point in the reading frame.
    int caretIndexAt(QPointF pageUnits) const;
    // The characters between two points on this page, in text order whichever way round.
    TextRange rangeBetween(QPointF a, QPointF b) const;
    // The word (run of letters and digits) under the point; an empty range when there is none.
    TextRange wordRangeAt(QPointF pageUnits) const;

    // The union of the boxes of the characters in the range (page units), or nothing when the
    // range covers no character with a box. A range over several lines gives one rectangle.
    std::optional<QRectF> rangeBounds(TextRange range) const;
    // The same in page space, the form in which markers keep their rectangle.
    std::optional<PageSpaceRect> rangeBoundsInPageSpace(TextRange range) const;
    // One rectangle per line that the range touches (page units): what a selection or a search
    // match paints.
    QList<QRectF> rangeRects(TextRange range) const;

private:
    PdfPageGeometry _geometry;
    QTransform _toReading; // page units -> the reading frame
    QString _text;
    QList<QRectF> _boxes;
    QList<Line> _lines;
    bool _drawsImages = false;
};

// A point on a page, as a text selection's anchor or focus.
struct PdfTextPoint {
    int pageNumber = 0; // 1-based
    QPointF point;      // page units
};

// The selection from one point to another, possibly over several pages: one entry per page
// whose part of the selection is not empty, in page order, each with one range. The points may
// come in either order. `textOf` gives a page's text; it is called for every page from the first
// to the last point (so for a long selection call this off the UI thread, or hand in texts that
// are already loaded) and may return null for a page without text.
QList<PageTextRanges>
selectText(const PdfTextPoint& anchor, const PdfTextPoint& focus,
           const std::function<std::shared_ptr<const PdfPageText>(int pageNumber)>& textOf);
