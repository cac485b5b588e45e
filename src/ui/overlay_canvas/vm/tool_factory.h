#pragma once

#include "ui/overlay_canvas/vm/tool_handler.h"

#include <map>

// Makes the tool handlers of one document and caches the latest of each type. Each document
// has its own factory, so a tool switch or a closed tab never touches another tab's handlers.
class ToolFactory {
public:
    // A fresh handler for `toolType`; the cached handler of that type, if any, is disposed and
    // replaced. Raises std::invalid_argument for a type no tool handles (image).
    ToolHandlerPtr createHandler(ToolType toolType, const ToolContext& toolContext);
    // Disposes every cached handler and empties the cache.
    void dispose();

private:
    static ToolHandlerPtr _createNewHandler(ToolType toolType, const ToolContext& toolContext);

    std::map<ToolType, ToolHandlerPtr> _toolCache;
};
