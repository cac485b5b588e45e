#pragma once

#include "ui/overlay_canvas/vm/stroke_handler.h"

// Freehand translucent strokes: the marker colour at the marker opacity.
class MarkerHandler : public StrokeHandler {
public:
    using StrokeHandler::StrokeHandler;
    ToolType toolType() const override { return ToolType::marker; }

protected:
    StrokePtr _newStroke(QPointF start, int pageNumber, double scale) const override;
};
