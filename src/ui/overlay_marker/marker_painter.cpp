#include "ui/overlay_marker/marker_painter.h"

#include "ui/overlay_marker/marker_view_model.h"

#include <QPainter>
#include <QPointer>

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

PdfPagePainter markerPainter(const MarkerViewModel& model) {
    return [model = QPointer<const MarkerViewModel>(&model)](
               QPainter& canvas, const QRectF& pageRect, const PdfPageGeometry& page) {
        if (model)
            paintMarkers(*model, canvas, pageRect, page);
    };
}
