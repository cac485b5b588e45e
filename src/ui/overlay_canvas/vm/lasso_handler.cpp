/*
 * Selects strokes with a drawn loop, then moves, resizes or rotates them. onPanStart() settles
 * what a drag does: work a handle, move the selection or begin a new loop. The later pan events
 * follow that choice through _activeControlPoint, _selection.isDragging and currentStroke.
 * Transforms alter the strokes' points while the drag runs; _reshapes keeps the points from
 * before, and onPanEnd() adds those after and passes both to the marker view model in one call.
 */
#include "ui/overlay_canvas/vm/lasso_handler.h"

#include "domain/models/opacity.h"
#include "ui/overlay_marker/marker_view_model.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr QRgb kBlue = 0xFF2196F3;

bool isFinite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

LassoHandler::LassoHandler(ToolContext context)
    : ToolHandler(context) {
    // Strokes that undo or the eraser took off the page leave the selection; the frame follows
    // strokes that undo or redo moved back or forth.
    _archiveChanges = QObject::connect(context.markerViewModel, &MarkerViewModel::changed, [this] {
        if (_selection.selectedStrokes.isEmpty())
            return;
        _selection.keepOnly(_pageStrokes(_selection.pageNumber));
        // A handle or move drag is working from the frame, so it is not recalculated under the
        // pointer.
        if (!_activeControlPoint && !_selection.isDragging)
            _selection.calculateSelectionRect();
        _changedShape();
    });
}

LassoHandler::~LassoHandler() {
    // The lambda is connected without a context object, so Qt would go on calling it with a
    // dangling this after the handler is gone.
    QObject::disconnect(_archiveChanges);
}

QList<StrokePtr> LassoHandler::_pageStrokes(int page) const {
    const Archive* archive = toolContext.markerViewModel->archive();
    const QList<StrokePtr>* list = archive ? archive->strokes.list(page) : nullptr;
    return list ? *list : QList<StrokePtr>();
}

void LassoHandler::_beginTransform(QPointF p) {
    _selection.beginTransform(p);
    _reshapes.clear();
    // The point lists are implicitly shared: copying is cheap, and the copy keeps the old points
    // once the stroke's own list is changed.
    for (const StrokePtr& stroke : std::as_const(_selection.selectedStrokes))
        _reshapes.append({stroke, stroke->points, {}});
}

// Null rather than an empty list when nothing is selected. The pointer leads into the live
// selection, so later changes show through it.
const QList<StrokePtr>* LassoHandler::heldStrokes() const {
    return _selection.selectedStrokes.isEmpty() ? nullptr : &_selection.selectedStrokes;
}

void LassoHandler::onPanStart(const DragDetails& details, int page, double pageScale) {
    ToolHandler::onPanStart(details, page, pageScale);
    const QPointF p = _toPage(details.localPosition);
    if (!isFinite(p))
        return;
    _activeControlPoint.reset();
    _transformed = false;
    // Handles are tried before the frame, so a press where both could match works the handle. A
    // frame on another page is not grabbed; the drag starts a new loop instead.
    if (_selection.selectionRect && _selection.pageNumber == page) {
        if (const auto handle = LassoSelection::getControlPoint(*_selection.selectionRect, p)) {
            _activeControlPoint = handle;
            _beginTransform(p);
            // Each rotation turns about the centre of the frame as it is now.
            if (*handle == ControlPoint::rotate)
                _selection.rotationCenter = _selection.selectionRect->normalized().center();
            return;
        }
        if (_selection.isPointOnSelectionRect(p)) {
            _selection.isDragging = true;
            _beginTransform(p);
            return;
        }
    }
    _selection.clearSelection();
    _changedShape();
    _selection.pageNumber = page;
    _selection.startLassoPath(p);
    // One view pixel wide at any zoom: at scale 2 the width is 0.5 page units.
    Paint outline{withOpacity(kBlue, 0.5), PaintingStyle::stroke, float(1 / pageScale)};
    currentStroke =
        std::make_shared<Stroke>(QList<QPointF>{p}, page, outline, std::make_shared<Lasso>());
}

void LassoHandler::onPanUpdate(const DragDetails& details) {
    const QPointF p = _toPage(details.localPosition);
    if (!isFinite(p))
        return;
    if (_activeControlPoint && _selection.selectionRect) {
        if (*_activeControlPoint == ControlPoint::rotate) {
            _selection.handleRotation(p);
        } else {
            // The frame is changed first, since resizeStrokes() takes no arguments and relies on
            // the state this leaves.
            _selection.handleControlPointDrag(*_activeControlPoint, p);
            _selection.resizeStrokes();
        }
        _transformed = true;
        _changedShape();
        return;
    }
    if (_selection.isDragging && _selection.lastDragPoint) {
        // Each step moves by the distance since the last one: x going 10, 14, 19 gives 4, then 5,
        // and _moved grows by 9. Because _moved carries the shift, _changedShape() waits until the
        // drag ends.
        const QPointF d = p - *_selection.lastDragPoint;
        _selection.moveSelectedStrokes(d);
        _selection.lastDragPoint = p;
        _moved += d;
        _transformed = true;
        return;
    }
    if (currentStroke) {
        _selection.updateLassoPath(p);
        currentStroke->points.append(p);
    }
}

void LassoHandler::onPanEnd() {
    if (_selection.isDragging) {
        _selection.isDragging = false;
        _selection.lastDragPoint.reset();
        _selection.dragStartPoints.clear();
    }
    if (currentStroke && _selection.lassoPath) {
        // The loop is matched against the page's strokes as they are now, not as they were when it
        // was begun.
        _selection.handleLassoEnd(_pageStrokes(_selection.pageNumber));
        currentStroke.reset();
        _changedShape();
    }
    if (_activeControlPoint) {
        // A corner dragged past the opposite one leaves an upright frame that can be grabbed.
        _selection.normalize();
        _selection.lastDragPoint.reset();
        _selection.dragStartPoints.clear();
    }
    // Reset before reshapeStrokes(), so that a change signal raised by it finds no drag under way
    // and recalculates the frame.
    _activeControlPoint.reset();
    // Pressing a handle or the frame without moving sets no flag, so nothing is recorded for it.
    if (_transformed) {
        _transformed = false;
        _changedShape();
        for (StrokeReshape& reshape : _reshapes)
            reshape.after = reshape.stroke->points;
        toolContext.markerViewModel->reshapeStrokes(_selection.pageNumber, std::move(_reshapes));
    }
    // Leaves a definitely empty list, both after the move above and after a drag that changed
    // nothing.
    _reshapes.clear();
}

void LassoHandler::onDeactivate() {
    ToolHandler::onDeactivate();
    // A transform cut short by the switch is kept and saved like a finished one.
    if (_transformed)
        onPanEnd();
    _selection.clearSelection();
    _activeControlPoint.reset();
    _changedShape();
}

void LassoHandler::dispose() {
    // Disposal in the middle of a transform therefore saves it too, as a tool switch does.
    onDeactivate();
}

void LassoHandler::draw(QPainter& canvas, QSizeF) const {
    canvas.save();
    const QColor blue = QColor::fromRgba(kBlue);
    if (_selection.lassoPath) {
        // Filled without a pen first and outlined second, so the translucent fill does not cover
        // the line.
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(QColor::fromRgba(withOpacity(kBlue, 0.2)));
        canvas.drawPath(*_selection.lassoPath);
        canvas.setPen(QPen(blue, 1));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawPath(*_selection.lassoPath);
    }
    if (_selection.selectionRect) {
        const QRectF& r = *_selection.selectionRect;
        canvas.setPen(QPen(blue, 1));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(r);
        const QPointF rotate = LassoSelection::handlePosition(r, ControlPoint::rotate);
        // The stem runs straight up or down from the frame's top edge to the rotation handle, as
        // both ends share the handle's x.
        canvas.drawLine(QPointF(rotate.x(), r.top()), rotate);
        for (ControlPoint handle :
             {ControlPoint::topLeft, ControlPoint::topRight, ControlPoint::bottomLeft,
              ControlPoint::bottomRight, ControlPoint::rotate}) {
            const QPointF at = LassoSelection::handlePosition(r, handle);
            // The white fill is set only after the frame is drawn, which keeps the frame hollow;
            // the blue pen from above still outlines the handles.
            canvas.setBrush(Qt::white);
            canvas.drawEllipse(at, 4, 4);
        }
    }
    canvas.restore();
}
