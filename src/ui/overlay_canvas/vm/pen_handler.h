#pragma once

#include "ui/overlay_canvas/vm/stroke_handler.h"

// Freehand strokes in the pen colour, as wide on screen as the pen width says.
class PenHandler : public StrokeHandler {
public:
    using StrokeHandler::StrokeHandler;
    ToolType toolType() const override { return ToolType::pen; }

protected:
    StrokePtr _newStroke(QPointF start, int pageNumber, double scale) const override;
};
