#include "ui/overlay_marker/marker_painter.h"

#include "ui/overlay_marker/marker_view_model.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

QString markerLabel(MarkerType type) {
    switch (type) {
    case MarkerType::highlight:
        return MarkerPainter::tr("高亮");
    case MarkerType::underline:
        return MarkerPainter::tr("下划线");
    case MarkerType::strikethrough:
        break;
    }
    return MarkerPainter::tr("删除线");
}

QList<QRectF> markerRectsInPageUnits(const Marker& marker, const PdfPageGeometry& page) {
    QList<QRectF> rects;
    const QRectF area(QPointF(0, 0), page.size);
    for (qsizetype i = 0; i + 1 < marker.points.size(); i += 2) {
        const QPointF& a = marker.points[i];
        const QPointF& b = marker.points[i + 1];
        const QRectF r = page.toPageUnits(PageSpaceRect{a.x(), a.y(), b.x(), b.y()}) & area;
        if (!r.isEmpty())
            rects << r;
    }
    return rects;
}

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

void paintMarkers(const MarkerViewModel& model, QPainter& canvas, const QRectF& pageRect,
                  const PdfPageGeometry& page) {
    const QList<MarkerPtr>* markers = model.markers(page.pageNumber);
    if (!markers)
        return;
    canvas.save();
    canvas.translate(pageRect.topLeft());
    const double scale = page.viewScale(pageRect);
    canvas.scale(scale, scale);
    canvas.setRenderHint(QPainter::Antialiasing);
    for (const MarkerPtr& marker : *markers) {
        if (!marker->tool)
            continue;
        canvas.setCompositionMode(marker->paint.blendMode);
        for (const QRectF& r : markerRectsInPageUnits(*marker, page))
            drawMarkerRect(canvas, *marker, r);
    }
    canvas.restore();
}

namespace {

// Pages whose marker images are kept: more than a view shows at once.
constexpr int kCachedPages = 8;

} // namespace

MarkerPainter::MarkerPainter(const MarkerViewModel* model, QObject* parent)
    : QObject(parent)
    , _model(model) {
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
    if (!canvas.transform().isIdentity()) {
        paintMarkers(*_model, canvas, pageRect, page);
        return;
    }
    const double dpr = canvas.device()->devicePixelRatioF();
    const double scale = page.viewScale(pageRect) * dpr;
    const QPointF origin = pageRect.topLeft() * dpr;
    const QPointF corner(std::floor(origin.x()), std::floor(origin.y()));
    const QPointF phase = origin - corner;
    auto it = _pages.find(page.pageNumber);
    if (it == _pages.end() || it->scale != scale || it->phase != phase) {
        // What the markers cover, with room for line widths and waves.
        QRectF bounds;
        double reach = 3;
        for (const MarkerPtr& marker : *markers) {
            for (const QRectF& r : markerRectsInPageUnits(*marker, page))
                bounds |= r;
            reach = std::max(reach, marker->paint.strokeWidth / 2.0 + 3);
        }
        Cached cached{scale, phase, {}, {}};
        if (!bounds.isEmpty()) {
            const QRectF area = bounds.adjusted(-reach, -reach, reach, reach);
            cached.placement =
                QRectF(phase + area.topLeft() * scale, area.size() * scale).toAlignedRect();
            cached.image = QImage(cached.placement.size(), QImage::Format_ARGB32_Premultiplied);
            cached.image.fill(Qt::transparent);
            QPainter p(&cached.image);
            p.translate(-cached.placement.topLeft());
            paintMarkers(*_model, p, QRectF(phase, page.size * scale), page);
        }
        if (it == _pages.end() && _pages.size() >= kCachedPages)
            _pages.clear();
        it = _pages.insert(page.pageNumber, cached);
    }
    if (it->image.isNull())
        return;
    canvas.save();
    // In device pixels, so that the image lands on whole pixels as it was drawn.
    canvas.scale(1 / dpr, 1 / dpr);
    canvas.drawImage(corner + it->placement.topLeft(), it->image);
    canvas.restore();
}
