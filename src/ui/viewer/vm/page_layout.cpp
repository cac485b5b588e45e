#include "ui/viewer/vm/page_layout.h"

#include <algorithm>

namespace {
constexpr double kMargin = 8;
constexpr double kSpine = 4;
} // namespace

PageLayout layoutPages(const QList<QSizeF>& sizes, bool doublePage) {
    PageLayout layout;
    double widest = 0;
    for (const QSizeF& s : sizes)
        widest = std::max(widest, s.width());
    double y = kMargin;
    const int count = int(sizes.size());
    if (!doublePage) {
        for (const QSizeF& s : sizes) {
            layout.pageRects << QRectF(QPointF(kMargin, y), s);
            y += s.height() + kMargin;
        }
        layout.documentSize = QSizeF(widest + 2 * kMargin, y);
        return layout;
    }
    for (int i = 0; i < count; ++i) {
        const int partner = i ^ 1;
        const bool hasPartner = partner < count;
        const double rowHeight =
            hasPartner ? std::max(sizes[i].height(), sizes[partner].height()) : sizes[i].height();
        const QSizeF s = sizes[i];
        const double top = y + (rowHeight - s.height()) / 2;
        const double left = (i % 2 == 0) ? widest + kMargin - s.width() : widest + kMargin + kSpine;
        layout.pageRects << QRectF(QPointF(left, top), s);
        if (i % 2 == 1 || i == count - 1)
            y += rowHeight + kMargin;
    }
    layout.documentSize = QSizeF(2 * widest + 3 * kMargin, y);
    return layout;
}

QList<double> zoomStops(double fitPage, double fitWidth, double maxZoom) {
    // A fit scale above the top (a tiny page in a large view) is the top itself, so the ladder
    // stays ordered and zooming in never goes down.
    const double low = std::min({fitPage, fitWidth, maxZoom});
    const double high = std::min(std::max(fitPage, fitWidth), maxZoom);
    QList<double> stops{low};
    if (high > low)
        stops << high;
    for (double z = high * 2; z < maxZoom; z *= 2)
        stops << z;
    if (stops.last() < maxZoom)
        stops << maxZoom;
    return stops;
}

double nextZoomStop(const QList<double>& stops, double zoom) {
    for (double stop : stops)
        if (stop >= zoom + 0.01)
            return stop;
    return stops.last();
}

double previousZoomStop(const QList<double>& stops, double zoom) {
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        if (*it <= zoom - 0.01)
            return *it;
    return stops.first();
}
