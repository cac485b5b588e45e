#pragma once

#include "domain/models/stroke.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

// The strokes a lasso outline caught on one page, and the geometry of moving, scaling and
// rotating them. The strokes are the archive's own: their points change in place. Page units
// throughout; handles are grabbed within kHandleReach of their point.
//
// `selectionRect` may be inverted (right < left or bottom < top) while a corner is dragged past
// the opposite one, which mirrors the strokes; normalize() makes it upright again.
class LassoSelection {
public:
    static constexpr double kHandleReach = 20;
    static constexpr double kRotateHandleOffset = 30;

    QList<StrokePtr> selectedStrokes;
    std::optional<QRectF> selectionRect;
    std::optional<QPainterPath> lassoPath;
    bool isDragging = false;
    std::optional<QPointF> lastDragPoint;
    QList<QPointF> dragStartPoints;
    std::optional<QPointF> rotationCenter;
    int pageNumber = 0; // the page the selection belongs to

    void clearSelection();
    static QPointF handlePosition(const QRectF& rect, ControlPoint handle);
    // The first handle (corners, then rotation) within reach of p.
    static std::optional<ControlPoint> getControlPoint(const QRectF& rect, QPointF p);
    // Inside the frame grown by the handle reach, and not on a handle.
    bool isPointOnSelectionRect(QPointF p) const;
    void startLassoPath(QPointF p);
    void updateLassoPath(QPointF p);
    // Closes the outline and selects the strokes of `strokes` with a point inside it (as
    // QPainterPath::contains() tells, see LassoOutline).
    void handleLassoEnd(const QList<StrokePtr>& strokes);
    void calculateSelectionRect();
    // Copies the selected points as the start of a move, scale or rotation.
    void beginTransform(QPointF p);
    void moveSelectedStrokes(QPointF d);
    void handleControlPointDrag(ControlPoint handle, QPointF p);
    // Maps the start-of-drag points into the current frame. An axis on which the start bounds
    // have no extent (one straight line, one point) is left as it was.
    void resizeStrokes();
    void handleRotation(QPointF p);
    // The frame upright again after a drag: the bounds of the selected points.
    void normalize() { calculateSelectionRect(); }
    // Forgets strokes that are no longer on the selection's page (undone or erased).
    void keepOnly(const QList<StrokePtr>& pageStrokes);

private:
    void _rotateStrokes(double theta);
};
