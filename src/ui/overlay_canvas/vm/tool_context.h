#pragma once

#include <QPointF>

class DrawingViewModel;
class MarkerViewModel;

// What a tool handler works with: the document's two view models and the conversion from view
// pixels (relative to the page's top-left corner) to page units. Both models belong to the
// document's reader tab and outlive every handler made with this context.
struct ToolContext {
    MarkerViewModel* markerViewModel = nullptr;
    DrawingViewModel* drawingViewModel = nullptr;

    static QPointF toPageCoordinate(QPointF position, double scale) {
        return {position.x() / scale, position.y() / scale};
    }
};

// A drag step: the position relative to the page overlay that took the pointer-down, in view
// pixels. A drag keeps to that overlay until it ends.
struct DragDetails {
    QPointF localPosition;
};

// A pointer event on a page overlay, with the page and the scale of that overlay.
struct PointerEvent {
    QPointF localPosition;
    int pageNumber = 0;
    double scale = 1.0;
};
