#pragma once

#include "pdf/pdf_geometry.h"

#include <QColor>

#include <functional>

class PdfTextSearcher;
class QPainter;

// What a page view calls after drawing a page's image: paints onto the page drawn into
// `pageRect` (view coordinates).
using PdfPagePainter =
    std::function<void(QPainter& painter, const QRectF& pageRect, const PdfPageGeometry& page)>;

struct PdfMatchColors {
    QColor match{255, 213, 0, 90};    // every match on the page
    QColor current{255, 120, 0, 150}; // the current match instead
};

// A painter that marks the searcher's matches on the page it is given: every match in the light
// colour, the current match in the stronger one, one rectangle per line of a match. It reads the
// searcher at every paint, so it shows the matches found so far. The searcher must be used on
// the painting thread; once it is destroyed the painter paints nothing.
PdfPagePainter searchMatchPainter(const PdfTextSearcher& searcher, PdfMatchColors colors = {});
