#include "ui/viewer/widgets/page_bitmap_painter.h"

#include "pdf/pdf_render_service.h"
#include "ui/common/app_theme.h"
#include "ui/viewer/vm/page_render_planner.h"

#include <QPainter>

#include <cmath>

namespace {

// The shadow's layers: the theme's shadow at 12 %, 2 below the page, blurred over about 10
// pixels.
constexpr int kLayers = 5;
constexpr qreal kDrop = 2;
constexpr qreal kReach = kLayers; // half the widest layer's spread
// A tile's page: its corners hold the layers' roundings, and a strip between them the sides.
constexpr int kCorner = 2 * kLayers + 2;
constexpr int kStrip = 2;
constexpr int kMargin = int(kReach) + 1; // with the antialiased rim

void paintLayers(QPainter& p, const QRectF& page, QColor color) {
    p.setPen(Qt::NoPen);
    color.setAlpha(int(255 * 0.12 / kLayers));
    p.setBrush(color);
    for (int i = kLayers; i >= 1; --i) {
        const qreal spread = i * 2.0;
        p.drawRoundedRect(
            page.translated(0, kDrop).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
            spread, spread);
    }
}

// The shadow of a small page, drawn once per colour and pixel ratio: rasterising the layers for
// every page took longer than the rest of a frame.
const QImage& shadowTile(const QColor& color, qreal dpr) {
    static QImage tile;
    static QRgb tileColor = 0;
    if (tile.isNull() || tileColor != color.rgba() || tile.devicePixelRatio() != dpr) {
        const int side = 2 * (kMargin + kCorner) + kStrip;
        tile = QImage(QSize(side, side + int(kDrop)) * dpr, QImage::Format_ARGB32_Premultiplied);
        tile.setDevicePixelRatio(dpr);
        tile.fill(Qt::transparent);
        QPainter p(&tile);
        p.setRenderHint(QPainter::Antialiasing);
        paintLayers(p, QRectF(kMargin, kMargin, 2 * kCorner + kStrip, 2 * kCorner + kStrip), color);
        tileColor = color.rgba();
    }
    return tile;
}

} // namespace

void PageBitmapPainter::paintShadow(QPainter& p, const QRectF& page) {
    // On whole pixels: a page moved by a fraction of one, as when the real page sizes arrive,
    // keeps its shadow instead of flickering.
    const QRectF at(QPointF(std::round(page.left()), std::round(page.top())),
                    QPointF(std::round(page.right()), std::round(page.bottom())));
    const QColor color = AppTheme::current().shadow;
    if (at.width() < 2 * kCorner || at.height() < 2 * kCorner) {
        paintLayers(p, at, color);
        return;
    }
    // The tile's corners as they are and its sides stretched along the page; the page covers
    // the middle.
    const QImage& tile = shadowTile(color, p.device()->devicePixelRatioF());
    const qreal dpr = tile.devicePixelRatio();
    const qreal edge = kMargin + kCorner;
    const qreal tileSide = 2 * edge + kStrip;
    const qreal xs[] = {0, edge, edge + kStrip, tileSide};
    const qreal ys[] = {0, edge, edge + kStrip, tileSide + kDrop};
    const qreal left = at.left() - kMargin, top = at.top() - kMargin;
    const qreal right = at.right() + kMargin, bottom = at.bottom() + kMargin + kDrop;
    const qreal xd[] = {left, left + edge, right - edge, right};
    const qreal yd[] = {top, top + edge, bottom - (edge + kDrop), bottom};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            const QRectF source(QPointF(xs[column], ys[row]) * dpr,
                                QPointF(xs[column + 1], ys[row + 1]) * dpr);
            p.drawImage(QRectF(QPointF(xd[column], yd[row]), QPointF(xd[column + 1], yd[row + 1])),
                        tile, source);
        }
    }
}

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
