/*
 * Carries one stroke through a drag: made at the start, extended by each step, painted meanwhile
 * by draw() and handed to the model at the end. An empty currentStroke means that no stroke is
 * under way, and the later steps then do nothing to the document.
 */
#include "ui/overlay_canvas/vm/stroke_handler.h"

#include "ui/overlay_marker/marker_view_model.h"
#include "utils/logger.h"

#include <cmath>

namespace {

bool isFinite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

void StrokeHandler::onPanStart(const DragDetails& details, int page, double pageScale) {
    ToolHandler::onPanStart(details, page, pageScale);
    currentStroke.reset();
    const QPointF start = _toPage(details.localPosition);
    // A page shown at no size has no page units to draw in.
    if (!(pageScale > 0) || !std::isfinite(pageScale) || !isFinite(start))
        return;
    currentStroke = _newStroke(start, page, pageScale);
}

void StrokeHandler::onPanUpdate(const DragDetails& details) {
    if (!currentStroke)
        return;
    const QPointF point = _toPage(details.localPosition);
    // A single infinite or NaN coordinate would spoil the stroke's bounds, so such a step is
    // skipped and the drag goes on.
    if (isFinite(point))
        _addPoint(*currentStroke, point);
}

void StrokeHandler::onPanEnd() {
    if (!currentStroke) {
        logger().debug(QStringLiteral("A drag ended without a stroke under way"));
        return;
    }
    // Emptied before the model gets the stroke, so that draw() doesn't paint it a second time.
    const StrokePtr stroke = std::move(currentStroke);
    currentStroke.reset();
    toolContext.markerViewModel->addStroke(stroke, stroke->pageNumber);
}

void StrokeHandler::draw(QPainter& canvas, QSizeF) const {
    if (currentStroke)
        currentStroke->draw(canvas);
}
