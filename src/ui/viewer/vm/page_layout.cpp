#include "ui/viewer/vm/page_layout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMargin = 8;
constexpr double kSpine = 4;
// One zoom step never enlarges by more than this: about a third, as document readers step (a
// tenth, as browsers do near 100 %, takes six presses to double the page).
constexpr double kMaxStepRatio = 1.4;
// A usual step nearer a fit stop than this ratio gives way to it: a press must visibly zoom.
constexpr double kNearRatio = 1.1;
// Stops closer than this are one for the step functions below.
constexpr double kMinStep = 0.01;
// The percentages readers usually offer, a quarter to a third apart.
constexpr double kUsualSteps[] = {0.1, 0.125, 0.15, 0.2, 0.25, 0.33, 0.4, 0.5, 0.67, 0.75,
                                  1.0, 1.25,  1.5,  2.0, 2.5,  3.0,  4.0, 5.0, 6.0,  8.0};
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

    // The usual percentages fill the gaps, save those that would make a press next to a fit
    // stop or a doubling hardly change the page.
    const QList<double> main = stops;
    for (double step : kUsualSteps) {
        const bool near = std::any_of(main.begin(), main.end(), [step](double stop) {
            return std::max(stop, step) / std::min(stop, step) < kNearRatio;
        });
        if (step > low && step < maxZoom && !near)
            stops << step;
    }
    std::sort(stops.begin(), stops.end());

    // Where the gaps are still wider than one step (below the usual steps, or where a fit stop
    // replaced one), equal ratios split them.
    QList<double> ladder{stops.first()};
    for (int i = 1; i < stops.size(); ++i) {
        const double from = ladder.last(), to = stops[i];
        const int parts = int(std::ceil(std::log(to / from) / std::log(kMaxStepRatio) - 1e-9));
        for (int k = 1; k < parts; ++k)
            ladder << from * std::pow(to / from, double(k) / parts);
        ladder << to;
    }
    return ladder;
}

double nextZoomStop(const QList<double>& stops, double zoom) {
    for (double stop : stops)
        if (stop >= zoom + kMinStep)
            return stop;
    return stops.last();
}

double previousZoomStop(const QList<double>& stops, double zoom) {
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        if (*it <= zoom - kMinStep)
            return *it;
    return stops.first();
}
