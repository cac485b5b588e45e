#pragma once

#include <QPointF>

#include <functional>

struct DrawingSettings;
class MarkerViewModel;

// What a tool handler works with: the document's markers, the settings new strokes are made
// with, where to say that a tool's own state changed in a way the page overlays show (an editor
// opened or closed), and the conversion from view pixels (relative to the page's top-left corner)
// to page units. The model and the settings belong to the document's reader tab and outlive every
// handler made with this context.
struct ToolContext {
    MarkerViewModel* markerViewModel = nullptr;
    const DrawingSettings* drawingSettings = nullptr;
    std::function<void()> toolStateChanged;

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
