#include "ui/overlay_canvas/vm/pen_handler.h"

#include "ui/viewer/vm/drawing_view_model.h"

StrokePtr PenHandler::_newStroke(QPointF start, int pageNumber, double scale) const {
    const DrawingViewModel& settings = *toolContext.drawingViewModel;
    const Paint paint = settings.freehandPaint(settings.penColor(), settings.penWidth(), scale);
    return std::make_shared<Stroke>(QList<QPointF>{start}, pageNumber, paint,
                                    std::make_shared<Pen>());
}
