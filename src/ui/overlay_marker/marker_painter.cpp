/*
 * Paints the text markers of a page in two passes, highlights below and lines above, either
 * straight onto the canvas or through cached images. paintMarkerLayer() maps page units to the
 * view, picks the markers of one layer and hands their rectangles to drawMarkerRect().
 * MarkerPainter::paint() runs the same function into transparent images, which it reuses while the
 * page keeps its zoom and sub-pixel position. A change signal from the model empties that cache.
 */
#include "ui/overlay_marker/marker_painter.h"

#include "ui/overlay_marker/marker_view_model.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

// The marker must have a tool, as its type selects the drawing; paintMarkerLayer() ensures this
// through layerOf().
void drawMarkerRect(QPainter& canvas, const Marker& marker, const QRectF& r) {
    switch (marker.tool->type()) {
    case MarkerType::highlight:
        canvas.fillRect(r, QColor::fromRgba(marker.paint.color));
        break;
    case MarkerType::underline: {
        const auto& tool = static_cast<const UnderlineMarkerTool&>(*marker.tool);
        canvas.strokePath(tool.getUnderlinePath(r.bottomLeft(), r.bottomRight()),
                          marker.paint.pen());
        break;
    }
    case MarkerType::strikethrough:
        // A line, whatever the paint's style: a fill would draw nothing.
        canvas.setPen(marker.paint.pen());
        canvas.drawLine(QLineF(r.left(), r.center().y(), r.right(), r.center().y()));
        break;
    }
}

namespace {

// Null for a marker without a tool, which draws nothing.
std::optional<MarkerLayer> layerOf(const Marker& marker) {
    if (!marker.tool)
        return std::nullopt;
    return marker.tool->type() == MarkerType::highlight ? MarkerLayer::highlights
                                                        : MarkerLayer::lines;
}

} // namespace

void paintMarkerLayer(const MarkerViewModel& model, QPainter& canvas, const QRectF& pageRect,
                      const PdfPageGeometry& page, MarkerLayer layer) {
    const QList<MarkerPtr>* markers = model.markers(page.pageNumber);
    if (!markers)
        return;
    canvas.save();
    canvas.translate(pageRect.topLeft());
    const double scale = page.viewScale(pageRect);
    canvas.scale(scale, scale);
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const MarkerPtr& marker : *markers) {
        // An empty optional differs from every layer, so a marker without a tool is skipped here
        // in both passes.
        if (layerOf(*marker) != layer)
            continue;
        // Lines take the blend mode of their own paint, set anew for each marker; highlights keep
        // the Multiply set above.
        if (layer == MarkerLayer::lines)
            canvas.setCompositionMode(marker->paint.blendMode);
        for (const QRectF& r : markerRectsInPageUnits(*marker, page))
            drawMarkerRect(canvas, *marker, r);
    }
    canvas.restore();
}

void paintMarkers(const MarkerViewModel& model, QPainter& canvas, const QRectF& pageRect,
                  const PdfPageGeometry& page) {
    paintMarkerLayer(model, canvas, pageRect, page, MarkerLayer::highlights);
    paintMarkerLayer(model, canvas, pageRect, page, MarkerLayer::lines);
}

namespace {

// Pages whose marker images are kept: more than a view shows at once.
constexpr int kCachedPages = 8;

} // namespace

MarkerPainter::MarkerPainter(const MarkerViewModel* model, QObject* parent)
    : QObject(parent)
    , _model(model) {
    // Dropping everything here is what lets a cache entry be checked by zoom and phase alone,
    // without comparing markers.
    connect(model, &MarkerViewModel::changed, this, [this] { _pages.clear(); });
}

PdfPagePainter MarkerPainter::pagePainter() {
    return [self = QPointer<MarkerPainter>(this)](QPainter& canvas, const QRectF& pageRect,
                                                  const PdfPageGeometry& page) {
        if (self)
            self->paint(canvas, pageRect, page);
    };
}

void MarkerPainter::paint(QPainter& canvas, const QRectF& pageRect, const PdfPageGeometry& page) {
    if (!_model)
        return;
    const QList<MarkerPtr>* markers = _model->markers(page.pageNumber);
    if (!markers)
        return;
    // The cached images are made for whole device pixels of an untransformed canvas. Under any
    // other transform they would be resampled, so the markers are drawn directly.
    if (!canvas.transform().isIdentity()) {
        paintMarkers(*_model, canvas, pageRect, page);
        return;
    }
    const double dpr = canvas.device()->devicePixelRatioF();
    const double scale = page.viewScale(pageRect) * dpr;
    const QPointF origin = pageRect.topLeft() * dpr;
    // Splits the page's position into a whole pixel and a remainder from 0 up to 1. With a ratio
    // of 1.5, a page at (10, 7) has its origin at (15, 10.5), so the corner is (15, 10) and the
    // phase (0, 0.5). Scrolling by whole device pixels moves only the corner and keeps the images
    // valid.
    const QPointF corner(std::floor(origin.x()), std::floor(origin.y()));
    const QPointF phase = origin - corner;
    auto it = _pages.find(page.pageNumber);
    if (it == _pages.end() || it->scale != scale || it->phase != phase) {
        // What the markers cover, with room for line widths and waves.
        QRectF bounds;
        double reach = 3;
        QList<QRectF> highlighted;
        bool hasLines = false;
        for (const MarkerPtr& marker : *markers) {
            const QList<QRectF> rects = markerRectsInPageUnits(*marker, page);
            for (const QRectF& r : rects)
                bounds |= r;
            // In page units: a stroke 4 wide raises the margin to 5, while thin lines and
            // highlights keep the minimum of 3.
            reach = std::max(reach, marker->paint.strokeWidth / 2.0 + 3);
            const std::optional<MarkerLayer> layer = layerOf(*marker);
            if (layer == MarkerLayer::highlights)
                highlighted << rects;
            hasLines = hasLines || layer == MarkerLayer::lines;
        }
        Cached cached{scale, phase, {}, {}, {}, {}};
        // With nothing to cover, the entry is still stored, with null images, so later paints skip
        // this scan.
        if (!bounds.isEmpty()) {
            const QRectF area = bounds.adjusted(-reach, -reach, reach, reach);
            // At scale 2 and phase 0.5, an area from 17 to 63 page units spans pixels 34.5 to
            // 126.5, and the placement runs from 34 to 127.
            cached.placement =
                QRectF(phase + area.topLeft() * scale, area.size() * scale).toAlignedRect();
            // In the image's pixels, with a pixel around for the smoothed edges.
            auto inImage = [&](const QRectF& units) {
                return QRectF(phase + units.topLeft() * scale, units.size() * scale)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1)
                           .translated(-cached.placement.topLeft()) &
                       QRect(QPoint(0, 0), cached.placement.size());
            };
            // The region merges overlapping rectangles, so the drawing below multiplies each pixel
            // of the image into the page once, however many highlights meet there.
            for (const QRectF& r : std::as_const(highlighted))
                cached.highlightArea += inImage(r);
            // A layer multiplied into a transparent image and that image into the page gives
            // what multiplying each highlight into the page gives.
            auto layerImage = [&](MarkerLayer layer) {
                QImage image(cached.placement.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.translate(-cached.placement.topLeft());
                paintMarkerLayer(*_model, p, QRectF(phase, page.size * scale), page, layer);
                return image;
            };
            if (!highlighted.isEmpty())
                cached.highlights = layerImage(MarkerLayer::highlights);
            if (hasLines)
                cached.lines = layerImage(MarkerLayer::lines);
        }
        // Only a page new to the cache can trigger this; a page at a new zoom replaces its own
        // entry. Clearing invalidates the iterator, which the insert below sets again.
        if (it == _pages.end() && _pages.size() >= kCachedPages)
            _pages.clear();
        it = _pages.insert(page.pageNumber, cached);
    }
    canvas.save();
    // In device pixels, so that the images land on whole pixels as they were drawn.
    canvas.scale(1 / dpr, 1 / dpr);
    // The placement counts from the corner, as the phase is already drawn into the images.
    const QPointF at = corner + it->placement.topLeft();
    if (!it->highlights.isNull()) {
        // Multiplying costs far more than source-over: only where highlights are.
        canvas.setCompositionMode(QPainter::CompositionMode_Multiply);
        for (const QRect& r : it->highlightArea)
            canvas.drawImage(at + r.topLeft(), it->highlights, r);
    }
    if (!it->lines.isNull()) {
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
        canvas.drawImage(at, it->lines);
    }
    canvas.restore();
}
