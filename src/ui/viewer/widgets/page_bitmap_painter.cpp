#include "ui/viewer/widgets/page_bitmap_painter.h"

#include "pdf/pdf_render_service.h"
#include "ui/common/app_theme.h"
#include "ui/viewer/vm/page_render_planner.h"

#include <QPainter>

namespace {

void paintShadow(QPainter& p, const QRectF& page) {
    // The theme's shadow at 12 %, 2 below the page, blurred over about 10 pixels.
    p.setPen(Qt::NoPen);
    constexpr int kSteps = 5;
    QColor color = AppTheme::current().shadow;
    color.setAlpha(int(255 * 0.12 / kSteps));
    for (int i = kSteps; i >= 1; --i) {
        const qreal spread = i * 2.0;
        p.setBrush(color);
        p.drawRoundedRect(
            page.translated(0, 2).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
            spread, spread);
    }
}

} // namespace

bool PageBitmapPainter::paint(QPainter& p, int page, const QRectF& rect, const QRectF& area,
                              double zoom, double dpr) const {
    const ColorScheme& theme = AppTheme::current();
    p.setRenderHint(QPainter::Antialiasing);
    paintShadow(p, rect);
    p.setRenderHint(QPainter::Antialiasing, false);

    bool sharp = true;
    const QList<QRect> tiles = _planner.tilesInView(page, rect, area, dpr);
    const bool whole = PageRenderPlanner::isWhole(tiles);
    const QImage exact =
        whole ? _service.cachedImage(_planner.requestFor(page, QRect(), zoom, dpr)) : QImage();
    if (!exact.isNull()) {
        // At its own size, a copy of the pixels: scaled to the page's fractional size it would
        // be resampled, blurred a little and several times slower.
        p.drawImage(rect.topLeft(), exact);
    } else {
        p.fillRect(rect, theme.paper);
        // While the page is rendered at this zoom, its best earlier bitmap stands in for it,
        // scaled the fast way: a zoom draws it every frame (half the time of smooth scaling),
        // and the sharp one follows.
        const QImage stand = _service.bestCachedImage(page);
        if (!stand.isNull())
            p.drawImage(rect, stand);
        sharp = whole ? false : sharp;
        for (const QRect& tile : whole ? QList<QRect>() : tiles) {
            const QImage image = _service.cachedImage(_planner.requestFor(page, tile, zoom, dpr));
            if (image.isNull()) {
                sharp = false;
                continue;
            }
            p.drawImage(
                QRectF(rect.topLeft() + QPointF(tile.topLeft()) / dpr, QSizeF(tile.size()) / dpr),
                image);
        }
    }
    if (_planner.failedPages().contains(page)) {
        p.setPen(theme.onPaperMuted);
        p.drawText(rect, Qt::AlignCenter, tr("此页无法显示"));
    }
    return sharp;
}
