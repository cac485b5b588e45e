/*
 * Builds the one-point stroke a marker drag starts with. The opacity is worked into the colour
 * before freehandPaint() sees it, so the paint carries the translucency itself.
 */
#include "ui/overlay_canvas/vm/marker_handler.h"

#include "domain/models/opacity.h"
#include "ui/overlay_canvas/vm/drawing_settings.h"

StrokePtr MarkerHandler::_newStroke(QPointF start, int page, double pageScale) const {
    const DrawingSettings& settings = *toolContext.drawingSettings;
    const QRgb color = withOpacity(settings.markerColor, settings.markerOpacity);
    const Paint paint = DrawingSettings::freehandPaint(color, settings.markerWidth, pageScale);
    return std::make_shared<Stroke>(QList<QPointF>{start}, page, paint, std::make_shared<MTool>());
}
