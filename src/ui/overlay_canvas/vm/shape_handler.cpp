/*
 * Builds a shape's stroke from its start point and then keeps at most two points in it, the start
 * and the latest drag position. Lines and arrows get no fill.
 */
#include "ui/overlay_canvas/vm/shape_handler.h"

#include "domain/models/opacity.h"
#include "ui/overlay_canvas/vm/drawing_settings.h"

StrokePtr ShapeHandler::_newStroke(QPointF start, int page, double pageScale) const {
    const DrawingSettings& settings = *toolContext.drawingSettings;
    const ShapeType type = settings.shapeType;
    const Paint paint =
        DrawingSettings::freehandPaint(settings.shapeColor, settings.shapeWidth, pageScale);
    std::optional<Paint> fill;
    if (type != ShapeType::line && type != ShapeType::arrow)
        fill = Paint{withOpacity(settings.shapeFillColor, settings.shapeFillOpacity),
                     PaintingStyle::fill, 0.0f};
    return std::make_shared<Stroke>(QList<QPointF>{start}, page, paint,
                                    std::make_shared<Shape>(type, fill));
}

// The first step appends, and later ones replace the second point: (0, 0), then (5, 5), then (9,
// 9) leaves (0, 0) and (9, 9).
void ShapeHandler::_addPoint(Stroke& stroke, QPointF point) const {
    if (stroke.points.size() > 1)
        stroke.points.removeLast();
    stroke.points.append(point);
}
