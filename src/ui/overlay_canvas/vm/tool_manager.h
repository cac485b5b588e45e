#pragma once

#include "ui/overlay_canvas/vm/tool_factory.h"

// The active tool of one document. Made once per document by its DrawingViewModel; every page
// overlay of the document hands its events here, with the page and scale they belong to.
//
// UI thread only.
class ToolManager {
public:
    // Starts with a pen handler, activated.
    explicit ToolManager(ToolContext toolContext);

    const ToolContext& toolContext() const { return _toolContext; }
    ToolHandler* currentHandler() const { return _currentHandler.get(); }

    // Deactivates the current handler (which finishes or drops what it was doing), then makes
    // and activates a handler for `toolType`. Raises std::invalid_argument for the image tool and
    // then keeps the current handler.
    void switchTool(ToolType toolType);

    void handlePanStart(const DragDetails& details, int pageNumber, double scale);
    void handlePanUpdate(const DragDetails& details);
    void handlePanEnd();
    void handlePointerDown(const PointerEvent& event);
    void handlePointerMove(const PointerEvent& event);
    void handlePointerHover(const PointerEvent& event);

    // Deactivates the current handler and disposes every handler of the document.
    void dispose();

private:
    ToolContext _toolContext;
    ToolFactory _factory;
    ToolHandlerPtr _currentHandler;
};
