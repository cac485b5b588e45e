/*
 * Removes the strokes a dragged pointer reaches. The start and each update of a drag convert the
 * pointer to page units, keep it for the ring and test it against the page's strokes, while a
 * plain move shifts the ring alone. Pen, marker and text strokes pass a cheap test against cached
 * bounds before their points are compared one by one. Ring and hit test read the same size
 * setting, so they agree.
 */
#include "ui/overlay_canvas/vm/eraser_handler.h"

#include "domain/models/opacity.h"
#include "ui/overlay_canvas/vm/drawing_settings.h"
#include "ui/overlay_canvas/vm/point_bounds.h"
#include "ui/overlay_marker/marker_view_model.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr QRgb kRed = 0xFFF44336;

} // namespace

double EraserHandler::_eraserSize() const {
    return toolContext.drawingSettings->eraserSize;
}

void EraserHandler::onPointerDown(const PointerEvent&) {
    // Hides the ring until a drag or move supplies a new position.
    _eraserPosition.reset();
}

void EraserHandler::onPanStart(const DragDetails& details, int page, double pageScale) {
    ToolHandler::onPanStart(details, page, pageScale);
    // The cache is keyed by address and holds bounds from the previous drag; since then strokes
    // may have moved, or a new one may occupy a freed address.
    _bounds.clear();
    const QPointF p = _toPage(details.localPosition);
    _eraserPosition = p;
    _eraseAtPoint(p, page);
}

void EraserHandler::onPanUpdate(const DragDetails& details) {
    const QPointF p = _toPage(details.localPosition);
    _eraserPosition = p;
    _eraseAtPoint(p, pageNumber);
}

void EraserHandler::onPointerMove(const PointerEvent& event) {
    _eraserPosition = _toPage(event.localPosition);
}

QRectF EraserHandler::calculateShapeBounds(const QList<QPointF>& points) {
    return points.size() < 2 ? QRectF() : pointBounds(points);
}

bool EraserHandler::hits(const Stroke& stroke, QPointF p, double r) {
    if (stroke.tool->type() == ToolType::shape) {
        const QRectF b = calculateShapeBounds(stroke.points);
        // Left and top edges count, right and bottom do not: for points (0,0) and (10,10) with r =
        // 5, x hits from -5 up to but not including 15.
        return p.x() >= b.left() - r && p.x() < b.right() + r && p.y() >= b.top() - r &&
               p.y() < b.bottom() + r;
    }
    const double r2 = r * r;
    for (const QPointF& q : stroke.points) {
        const double dx = p.x() - q.x(), dy = p.y() - q.y();
        // Squared distances save the root: at r = 10 an offset of (6, 8) gives 36 + 64 = 100 and
        // still hits.
        if (dx * dx + dy * dy <= r2)
            return true;
    }
    return false;
}

const QRectF& EraserHandler::_boundsOf(const StrokePtr& stroke) {
    auto it = _bounds.find(stroke.get());
    if (it == _bounds.end())
        it = _bounds.insert(stroke.get(), stroke->tool->type() == ToolType::shape
                                              ? calculateShapeBounds(stroke->points)
                                              : pointBounds(stroke->points));
    // The reference points into the hash, so use it before the next insertion or removal.
    return *it;
}

void EraserHandler::_eraseAtPoint(QPointF p, int page) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return;
    MarkerViewModel* marker = toolContext.markerViewModel;
    const Archive* archive = marker->archive();
    const QList<StrokePtr>* list = archive ? archive->strokes.list(page) : nullptr;
    if (!list)
        return;
    const double r = _eraserSize();
    // A copy: each removal changes the page's list, and drops it with its last stroke.
    const QList<StrokePtr> strokes = *list;
    // From the end of the list, so strokes drawn last are removed first.
    for (qsizetype i = strokes.size() - 1; i >= 0; --i) {
        const StrokePtr& stroke = strokes[i];
        // Far from the stroke's points altogether: no point can be within reach.
        const QRectF near = _boundsOf(stroke).adjusted(-r, -r, r, r);
        const bool shape = stroke->tool->type() == ToolType::shape;
        // Shapes skip this test because hits() is itself a rectangle check. The edges are
        // inclusive, so a point exactly r away is not lost here.
        if (!shape && !(p.x() >= near.left() && p.x() <= near.right() && p.y() >= near.top() &&
                        p.y() <= near.bottom()))
            continue;
        if (hits(*stroke, p, r)) {
            // Forgotten while the copied list still holds the stroke, so no entry outlives its
            // key.
            _bounds.remove(stroke.get());
            marker->removeStroke(page, stroke);
        }
    }
}

void EraserHandler::draw(QPainter& canvas, QSizeF) const {
    if (!_eraserPosition)
        return;
    const double r = _eraserSize();
    canvas.save();
    canvas.setPen(QPen(QColor::fromRgba(withOpacity(kRed, 0.3)), 2));
    canvas.setBrush(Qt::NoBrush);
    // The ring shows exactly what the eraser reaches.
    canvas.drawEllipse(*_eraserPosition, r, r);
    // The inner disc of half the radius only marks the centre.
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor::fromRgba(withOpacity(kRed, 0.1)));
    canvas.drawEllipse(*_eraserPosition, r / 2, r / 2);
    canvas.restore();
}
