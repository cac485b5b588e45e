#pragma once

#include "ui/overlay_canvas/vm/stroke_handler.h"

// Shapes spanned by the drag: the stroke holds the start point and the latest point.
class ShapeHandler : public StrokeHandler {
public:
    using StrokeHandler::StrokeHandler;
    ToolType toolType() const override { return ToolType::shape; }

protected:
    StrokePtr _newStroke(QPointF start, int pageNumber, double scale) const override;
    void _addPoint(Stroke& stroke, QPointF point) const override;
};
