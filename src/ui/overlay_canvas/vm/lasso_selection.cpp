/*
 * Catches the strokes that a closed outline touches, then moves, scales or rotates their points in
 * place. beginTransform() comes before a scale or a rotation: without its last drag point
 * handleControlPointDrag() and handleRotation() do nothing, and resizeStrokes() maps from the
 * points it copied. Scaling takes two steps, the frame first and then the points. Moving shifts
 * both by the same offset, while rotating turns the points and takes the frame from them again.
 */
#include "ui/overlay_canvas/vm/lasso_selection.h"

#include "ui/overlay_canvas/vm/lasso_outline.h"
#include "ui/overlay_canvas/vm/point_bounds.h"

#include <QSet>

#include <cmath>

namespace {

// Below this a start extent counts as none: dividing by it would send points to infinity.
constexpr double kNoExtent = 1e-9;

} // namespace

void LassoSelection::clearSelection() {
    selectedStrokes.clear();
    dragStartPoints.clear();
    selectionRect.reset();
    lassoPath.reset();
    lastDragPoint.reset();
    isDragging = false;
}

QPointF LassoSelection::handlePosition(const QRectF& r, ControlPoint handle) {
    switch (handle) {
    case ControlPoint::topLeft:
        return {r.left(), r.top()};
    case ControlPoint::topRight:
        return {r.right(), r.top()};
    case ControlPoint::bottomLeft:
        return {r.left(), r.bottom()};
    case ControlPoint::bottomRight:
        return {r.right(), r.bottom()};
    case ControlPoint::rotate:
        return {r.left() + r.width() / 2, r.top() - kRotateHandleOffset};
    }
    return {};
}

// The order of the list decides where reaches overlap: on a frame 10 units wide both top corners
// may be within 20 units of p, and topLeft wins. A distance of exactly kHandleReach is a miss.
std::optional<ControlPoint> LassoSelection::getControlPoint(const QRectF& rect, QPointF p) {
    for (ControlPoint handle :
         {ControlPoint::topLeft, ControlPoint::topRight, ControlPoint::bottomLeft,
          ControlPoint::bottomRight, ControlPoint::rotate})
        if (std::hypot(p.x() - handlePosition(rect, handle).x(),
                       p.y() - handlePosition(rect, handle).y()) < kHandleReach)
            return handle;
    return std::nullopt;
}

bool LassoSelection::isPointOnSelectionRect(QPointF p) const {
    if (!selectionRect || getControlPoint(*selectionRect, p))
        return false;
    // The frame may be inverted in the middle of a corner drag, and the comparisons below need
    // left below right and top below bottom.
    const QRectF r = selectionRect->normalized();
    return p.x() >= r.left() - kHandleReach && p.x() < r.right() + kHandleReach &&
           p.y() >= r.top() - kHandleReach && p.y() < r.bottom() + kHandleReach;
}

void LassoSelection::startLassoPath(QPointF p) {
    QPainterPath path(p);
    path.setFillRule(Qt::WindingFill);
    lassoPath = path;
}

void LassoSelection::updateLassoPath(QPointF p) {
    if (lassoPath)
        lassoPath->lineTo(p);
}

// One point inside is enough to select a stroke, and the selection keeps the order of `strokes`.
// The outline's bands are built once and serve all strokes. If nothing is caught, the selection is
// empty and there is no frame.
void LassoSelection::handleLassoEnd(const QList<StrokePtr>& strokes) {
    if (!lassoPath)
        return;
    lassoPath->closeSubpath();
    selectedStrokes.clear();
    const LassoOutline outline(*lassoPath);
    for (const StrokePtr& stroke : strokes)
        if (outline.containsAny(stroke->points))
            selectedStrokes << stroke;
    calculateSelectionRect();
    lassoPath.reset();
}

void LassoSelection::calculateSelectionRect() {
    // Stroke by stroke: a copy of all the points would cost more than the bounds themselves.
    selectionRect.reset();
    for (const StrokePtr& stroke : std::as_const(selectedStrokes)) {
        if (stroke->points.isEmpty())
            continue;
        const QRectF r = pointBounds(stroke->points);
        // Joined by hand because QRectF::united() ignores a null rectangle, and a stroke of a
        // single point has just such bounds.
        selectionRect = selectionRect
                            ? QRectF(QPointF(std::min(selectionRect->left(), r.left()),
                                             std::min(selectionRect->top(), r.top())),
                                     QPointF(std::max(selectionRect->right(), r.right()),
                                             std::max(selectionRect->bottom(), r.bottom())))
                            : r;
    }
}

// The copy is one flat list, stroke after stroke. resizeStrokes() walks the strokes in the same
// order, so the selection must not change between the two.
void LassoSelection::beginTransform(QPointF p) {
    lastDragPoint = p;
    dragStartPoints.clear();
    for (const StrokePtr& stroke : std::as_const(selectedStrokes))
        dragStartPoints << stroke->points;
}

void LassoSelection::moveSelectedStrokes(QPointF d) {
    for (const StrokePtr& stroke : std::as_const(selectedStrokes))
        for (QPointF& p : stroke->points)
            p += d;
    if (selectionRect)
        selectionRect->translate(d);
}

// Changes the frame only; the points follow in resizeStrokes(). The frame moves by the step since
// the last drag point instead of jumping to p, so a handle grabbed 5 units off its corner keeps
// that distance.
void LassoSelection::handleControlPointDrag(ControlPoint handle, QPointF p) {
    if (!selectionRect || !lastDragPoint)
        return;
    const QPointF d = p - *lastDragPoint;
    lastDragPoint = p;
    QRectF& r = *selectionRect;
    switch (handle) {
    case ControlPoint::topLeft:
        r.setLeft(r.left() + d.x());
        r.setTop(r.top() + d.y());
        break;
    case ControlPoint::topRight:
        r.setTop(r.top() + d.y());
        r.setRight(r.right() + d.x());
        break;
    case ControlPoint::bottomLeft:
        r.setLeft(r.left() + d.x());
        r.setBottom(r.bottom() + d.y());
        break;
    case ControlPoint::bottomRight:
        r.setRight(r.right() + d.x());
        r.setBottom(r.bottom() + d.y());
        break;
    case ControlPoint::rotate:
        break;
    }
}

// Works from the points at the start of the drag, not the current ones, so rounding doesn't add up
// over the steps and a frame squeezed to nothing can be pulled open again. With start bounds from
// x 100 to 200 and the right edge dragged to 250, sx is 1.5 and a point at 150 lands on 175. With
// the right edge at 50, sx is -0.5 and the points are mirrored.
void LassoSelection::resizeStrokes() {
    if (!selectionRect || selectedStrokes.isEmpty() || dragStartPoints.isEmpty())
        return;
    const QRectF o = pointBounds(dragStartPoints);
    const QRectF& r = *selectionRect;
    const bool scaleX = o.width() > kNoExtent;
    const bool scaleY = o.height() > kNoExtent;
    const double sx = scaleX ? (r.right() - r.left()) / o.width() : 1.0;
    const double sy = scaleY ? (r.bottom() - r.top()) / o.height() : 1.0;
    qsizetype i = 0;
    for (const StrokePtr& stroke : std::as_const(selectedStrokes))
        for (QPointF& p : stroke->points) {
            // Strokes that hold more points than were copied keep the rest unchanged.
            if (i >= dragStartPoints.size())
                return;
            const QPointF start = dragStartPoints[i++];
            p = QPointF(scaleX ? r.left() + sx * (start.x() - o.left()) : start.x(),
                        scaleY ? r.top() + sy * (start.y() - o.top()) : start.y());
        }
}

void LassoSelection::handleRotation(QPointF p) {
    if (!selectionRect || !lastDragPoint)
        return;
    // The centre is fixed at the first step: the frame is measured again after each turn, and its
    // centre would wander if it were taken anew.
    if (!rotationCenter)
        rotationCenter = selectionRect->normalized().center();
    const QPointF c = *rotationCenter;
    const double a1 = std::atan2(lastDragPoint->y() - c.y(), lastDragPoint->x() - c.x());
    const double a2 = std::atan2(p.y() - c.y(), p.x() - c.x());
    // Each step turns the points by the angle since the last one. Around (0, 0), a drag from (10,
    // 0) to (0, 10) gives a quarter turn, which takes (5, 0) to (0, 5). Where atan2 jumps from pi
    // to -pi the difference is a full turn off, which sine and cosine don't notice.
    _rotateStrokes(a2 - a1);
    lastDragPoint = p;
}

void LassoSelection::_rotateStrokes(double theta) {
    if (!rotationCenter || !std::isfinite(theta))
        return;
    const QPointF c = *rotationCenter;
    const double cs = std::cos(theta), sn = std::sin(theta);
    for (const StrokePtr& stroke : std::as_const(selectedStrokes))
        for (QPointF& p : stroke->points) {
            const double x = p.x() - c.x(), y = p.y() - c.y();
            p = QPointF(c.x() + x * cs - y * sn, c.y() + x * sn + y * cs);
        }
    // The frame stays upright: it is the bounds of the turned points, so its size changes with the
    // angle.
    calculateSelectionRect();
}

void LassoSelection::keepOnly(const QList<StrokePtr>& pageStrokes) {
    if (selectedStrokes.isEmpty())
        return;
    // Strokes are matched by identity, not by content, so an equal copy on the page doesn't keep a
    // selected one.
    QSet<const Stroke*> present;
    for (const StrokePtr& s : pageStrokes)
        present.insert(s.get());
    const qsizetype before = selectedStrokes.size();
    selectedStrokes.removeIf([&](const StrokePtr& s) { return !present.contains(s.get()); });
    if (selectedStrokes.size() != before) {
        // The copied points no longer line up with the remaining strokes; with the list empty,
        // resizeStrokes() leaves them alone.
        dragStartPoints.clear();
        isDragging = false;
        calculateSelectionRect();
    }
}
