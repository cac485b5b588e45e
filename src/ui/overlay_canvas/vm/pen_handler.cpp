#include "ui/overlay_canvas/vm/pen_handler.h"

#include "ui/overlay_canvas/vm/drawing_settings.h"

StrokePtr PenHandler::_newStroke(QPointF start, int pageNumber, double scale) const {
    const DrawingSettings& settings = *toolContext.drawingSettings;
    const Paint paint = DrawingSettings::freehandPaint(settings.penColor, settings.penWidth, scale);
    return std::make_shared<Stroke>(QList<QPointF>{start}, pageNumber, paint,
                                    std::make_shared<Pen>());
}
