/*
 * Builds the one-point stroke a pen drag starts with; the page scale goes into the paint together
 * with the pen width.
 */
#include "ui/overlay_canvas/vm/pen_handler.h"

#include "ui/overlay_canvas/vm/drawing_settings.h"

StrokePtr PenHandler::_newStroke(QPointF start, int page, double pageScale) const {
    const DrawingSettings& settings = *toolContext.drawingSettings;
    const Paint paint =
        DrawingSettings::freehandPaint(settings.penColor, settings.penWidth, pageScale);
    return std::make_shared<Stroke>(QList<QPointF>{start}, page, paint, std::make_shared<Pen>());
}
