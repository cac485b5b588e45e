#pragma once

#include "domain/models/stroke.h"
#include "ui/overlay_canvas/vm/tool_context.h"

#include <QSizeF>

// The base of the drawing tools. One handler at a time is active in a document; all page
// overlays of the document route their events to it.
//
// `pageNumber` and `scale` are those of the overlay where the current drag started (or, for
// handlers that act on a click, where the pointer went down); nothing else writes them, so a
// drag keeps its page and scale even when other pages come into view or repaint.
//
// UI thread only.
class ToolHandler {
public:
    explicit ToolHandler(ToolContext context)
        : toolContext(context) {}
    virtual ~ToolHandler() = default;

    virtual ToolType toolType() const = 0;

    virtual void onActivate() {}
    // Drops the stroke under construction.
    virtual void onDeactivate() { currentStroke.reset(); }
    virtual void onPanStart(const DragDetails&, int page, double pageScale) {
        this->pageNumber = page;
        this->scale = pageScale;
    }
    virtual void onPanUpdate(const DragDetails&) {}
    virtual void onPanEnd() {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerMove(const PointerEvent&) {}
    virtual void onPointerHover(const PointerEvent&) {}
    // The handler's own visuals on its page, on a canvas in page units.
    virtual void draw(QPainter&, QSizeF) const {}
    // Resets transient state; the handler may still be held and used afterwards.
    virtual void dispose() {}

    // Strokes of the handler's page that the handler shows itself (a selection being moved):
    // the page painter leaves them out of the page's image and draws them apart. heldOffset() is
    // how far (page units) the handler has moved them in all; while the revision stays the same,
    // they have changed only by moving.
    virtual const QList<StrokePtr>* heldStrokes() const { return nullptr; }
    virtual int heldRevision() const { return 0; }
    virtual QPointF heldOffset() const { return {}; }

    const ToolContext toolContext;
    int pageNumber = 0;
    double scale = 1.0;
    StrokePtr currentStroke;

protected:
    QPointF _toPage(QPointF position) const {
        return ToolContext::toPageCoordinate(position, scale);
    }
};

using ToolHandlerPtr = std::shared_ptr<ToolHandler>;
