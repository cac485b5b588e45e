#pragma once

#include "ui/overlay_canvas/vm/tool_handler.h"

#include <QHash>

#include <optional>

// Erases whole strokes: every stroke of the drag's page that comes within the eraser radius
// (the DrawingViewModel's eraserSize, page units) of the pointer goes, each through
// MarkerViewModel::removeStroke with its own history entry. Pen, marker and text strokes are hit
// by their points, shapes by the rectangle of their points grown by the radius. A ring of the
// hit radius follows the pointer.
class EraserHandler : public ToolHandler {
public:
    using ToolHandler::ToolHandler;
    ToolType toolType() const override { return ToolType::eraser; }

    void onPointerDown(const PointerEvent& event) override;
    void onPanStart(const DragDetails& details, int pageNumber, double scale) override;
    void onPanUpdate(const DragDetails& details) override;
    void onPointerMove(const PointerEvent& event) override;
    void draw(QPainter& canvas, QSizeF size) const override;

    const std::optional<QPointF>& eraserPosition() const { return _eraserPosition; }

    // The rectangle of a shape's points; the zero rectangle at the origin below two points.
    static QRectF calculateShapeBounds(const QList<QPointF>& points);
    // Whether the eraser at `p` with radius `r` takes `stroke`.
    static bool hits(const Stroke& stroke, QPointF p, double r);

private:
    double _eraserSize() const;
    void _eraseAtPoint(QPointF p, int pageNumber);
    // The bounds of a stroke's points, kept for the drag: strokes do not move while it lasts.
    const QRectF& _boundsOf(const StrokePtr& stroke);

    std::optional<QPointF> _eraserPosition;
    QHash<const Stroke*, QRectF> _bounds;
};
