#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// Where each page sits in the document, in points, and the document's whole size.
struct PageLayout {
    QList<QRectF> pageRects; // index 0 is page 1
    QSizeF documentSize;
};

// One page per row, left-aligned; or, in double-page mode, pages 1|2, 3|4, … side by side with a
// 4-point spine, each centred vertically in its row. 8 points around and between pages.
PageLayout layoutPages(const QList<QSizeF>& pageSizes, bool doublePage);

// The zoom ladder: the two fit scales ascending, doublings of the larger while below `maxZoom`,
// and `maxZoom`, with the usual percentages between them (… 50, 67, 75, 100, 125, 150, 200 …)
// so that no step up enlarges by more than a third. Strictly ascending: fit scales above `maxZoom`
// count as `maxZoom`, and equal stops are one.
QList<double> zoomStops(double fitPage, double fitWidth, double maxZoom = 8.0);
// The first stop at least 0.01 above `zoom` (the top stop when none is).
double nextZoomStop(const QList<double>& stops, double zoom);
// The nearest stop at least 0.01 below `zoom` (the bottom stop when none is).
double previousZoomStop(const QList<double>& stops, double zoom);
