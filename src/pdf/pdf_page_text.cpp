/*
 * Turns points on a page into character indices, and index ranges back into rectangles, for hit
 * testing, selecting and painting text. Text and boxes are parallel lists, so an index found in
 * one is used directly in the other. Only the caret search works in the reading frame; the other
 * lookups compare points and boxes in page units. A selection across pages runs its two end points
 * through that search and takes whole pages in between.
 */
#include "pdf/pdf_page_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Undoing the turn makes reading order run along x: with readingTurn 90, page point (0, 10) maps
// to (10, 0), so moving down the page becomes moving right along the line.
PdfPageText::PdfPageText(PdfPageGeometry geometry, QString text, QList<QRectF> boxes,
                         QList<Line> lines, int readingTurn, bool drawsImages)
    : _geometry(std::move(geometry))
    , _toReading(QTransform().rotate(-readingTurn))
    , _text(std::move(text))
    , _boxes(std::move(boxes))
    , _lines(std::move(lines))
    , _drawsImages(drawsImages) {}

int PdfPageText::charIndexAt(QPointF p) const {
    // The lowest index wins, so a character that takes two indices is reported by its first.
    for (int i = 0; i < _boxes.size(); ++i)
        if (!_boxes[i].isEmpty() && _boxes[i].contains(p))
            return i;
    return -1;
}

bool PdfPageText::isNearText(QPointF p, double margin) const {
    return std::any_of(_boxes.begin(), _boxes.end(), [&](const QRectF& box) {
        return !box.isEmpty() && box.adjusted(-margin, -margin, margin, margin).contains(p);
    });
}

namespace {
double distanceOutside(double v, double lo, double hi) {
    return v < lo ? lo - v : (v > hi ? v - hi : 0.0);
}
} // namespace

int PdfPageText::caretIndexAt(QPointF pageUnits) const {
    const QPointF p = _toReading.map(pageUnits);
    // Nearest line: vertical distance first (a point inside a line's height beats any other),
    // then horizontal distance, so that a point beside one of two columns picks that column.
    const Line* best = nullptr;
    double bestDy = std::numeric_limits<double>::max();
    double bestDx = bestDy;
    for (const Line& line : _lines) {
        if (line.bounds.isNull())
            continue; // only characters without boxes: nowhere to point at
        const QRectF bounds = _toReading.mapRect(line.bounds);
        const double dy = distanceOutside(p.y(), bounds.top(), bounds.bottom());
        const double dx = distanceOutside(p.x(), bounds.left(), bounds.right());
        // On a full tie the earlier line stays.
        if (dy < bestDy || (dy == bestDy && dx < bestDx)) {
            best = &line;
            bestDy = dy;
            bestDx = dx;
        }
    }
    if (!best)
        return 0;
    for (int i = best->start; i < best->end; ++i) {
        const QRectF& box = _boxes[i];
        // With boxes spanning 0 to 10 and 10 to 20, x = 12 is past the first middle (5) but before
        // the second (15), so the caret is 1. A point exactly on a middle goes after that
        // character.
        if (!box.isEmpty() && p.x() < _toReading.map(box.center()).x())
            return i;
    }
    return best->end;
}

TextRange PdfPageText::rangeBetween(QPointF a, QPointF b) const {
    const int ca = caretIndexAt(a);
    const int cb = caretIndexAt(b);
    return {std::min(ca, cb), std::max(ca, cb)};
}

TextRange PdfPageText::wordRangeAt(QPointF p) const {
    const int i = charIndexAt(p);
    // Marks count, so a combining accent does not split a word.
    auto isWordChar = [this](int k) { return _text[k].isLetterOrNumber() || _text[k].isMark(); };
    if (i < 0 || !isWordChar(i))
        return {};
    int start = i;
    int end = i + 1;
    // A line break is no word character, so neither loop leaves the line.
    while (start > 0 && isWordChar(start - 1))
        --start;
    while (end < _text.size() && isWordChar(end))
        ++end;
    return {start, end};
}

std::optional<QRectF> PdfPageText::rangeBounds(TextRange range) const {
    QRectF out;
    // Both ends are clamped, so a range reaching past the text is cut to the boxes that exist.
    const int end = std::min<int>(range.end, _boxes.size());
    for (int i = std::max(range.start, 0); i < end; ++i)
        if (!_boxes[i].isEmpty())
            out = out.isNull() ? _boxes[i] : out.united(_boxes[i]);
    if (out.isNull())
        return std::nullopt;
    return out;
}

std::optional<PageSpaceRect> PdfPageText::rangeBoundsInPageSpace(TextRange range) const {
    const std::optional<QRectF> bounds = rangeBounds(range);
    if (!bounds)
        return std::nullopt;
    return _geometry.toPageSpace(*bounds);
}

QList<QRectF> PdfPageText::rangeRects(TextRange range) const {
    QList<QRectF> out;
    for (const Line& line : _lines) {
        if (line.end <= range.start)
            continue;
        // Stopping here relies on the lines being in text order.
        if (line.start >= range.end)
            break;
        const std::optional<QRectF> r =
            rangeBounds({std::max(line.start, range.start), std::min(line.end, range.end)});
        if (r)
            out.append(*r);
    }
    return out;
}

QList<PageTextRanges>
selectText(const PdfTextPoint& anchor, const PdfTextPoint& focus,
           const std::function<std::shared_ptr<const PdfPageText>(int pageNumber)>& textOf) {
    QList<PageTextRanges> out;
    // Only pages are ordered here; on a single page rangeBetween sorts the two carets.
    const bool forward = anchor.pageNumber <= focus.pageNumber;
    const PdfTextPoint& first = forward ? anchor : focus;
    const PdfTextPoint& last = forward ? focus : anchor;
    for (int page = first.pageNumber; page <= last.pageNumber; ++page) {
        const std::shared_ptr<const PdfPageText> text = textOf(page);
        if (!text)
            continue;
        TextRange range;
        if (first.pageNumber == last.pageNumber)
            range = text->rangeBetween(first.point, last.point);
        else if (page == first.pageNumber)
            range = {text->caretIndexAt(first.point), int(text->text().size())};
        else if (page == last.pageNumber)
            range = {0, text->caretIndexAt(last.point)};
        else
            range = {0, int(text->text().size())};
        if (range.end > range.start)
            out.append(PageTextRanges{page, text->text(), {range}, text});
    }
    return out;
}
