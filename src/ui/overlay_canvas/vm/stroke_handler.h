#pragma once

#include "ui/overlay_canvas/vm/tool_handler.h"

// A tool that makes one new stroke from one drag: the stroke starts at the drag's start, grows
// with each step and goes to the document's MarkerViewModel when the drag ends. The paint is
// taken from the DrawingViewModel at the start, so a setting changed during a drag applies
// from the next one.
class StrokeHandler : public ToolHandler {
public:
    using ToolHandler::ToolHandler;

    void onPanStart(const DragDetails& details, int pageNumber, double scale) override;
    void onPanUpdate(const DragDetails& details) override;
    void onPanEnd() override;
    void draw(QPainter& canvas, QSizeF size) const override;

protected:
    // The new stroke with its one start point, in page units.
    virtual StrokePtr _newStroke(QPointF start, int pageNumber, double scale) const = 0;
    // Adds a drag position, in page units, to the stroke under construction.
    virtual void _addPoint(Stroke& stroke, QPointF point) const { stroke.points.append(point); }
};
