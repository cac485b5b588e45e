#include "ui/overlay_canvas/vm/marker_handler.h"

#include "domain/models/opacity.h"
#include "ui/viewer/vm/drawing_view_model.h"

StrokePtr MarkerHandler::_newStroke(QPointF start, int pageNumber, double scale) const {
    const DrawingViewModel& settings = *toolContext.drawingViewModel;
    const QRgb color = withOpacity(settings.markerColor(), settings.markerOpacity());
    const Paint paint = settings.freehandPaint(color, settings.markerWidth(), scale);
    return std::make_shared<Stroke>(QList<QPointF>{start}, pageNumber, paint,
                                    std::make_shared<MTool>());
}
