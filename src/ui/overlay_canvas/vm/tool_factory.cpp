/*
 * Constructs the handler for a requested drawing tool and remembers the newest one of each type
 * until it is replaced or the whole factory is disposed. A request first retires the cached
 * handler of that type, then constructs a new one with the given context, stores it and returns a
 * shared pointer to it.
 */
#include "ui/overlay_canvas/vm/tool_factory.h"

#include "ui/overlay_canvas/vm/eraser_handler.h"
#include "ui/overlay_canvas/vm/lasso_handler.h"
#include "ui/overlay_canvas/vm/marker_handler.h"
#include "ui/overlay_canvas/vm/pen_handler.h"
#include "ui/overlay_canvas/vm/shape_handler.h"
#include "ui/overlay_canvas/vm/text_handler.h"
#include "utils/logger.h"

#include <stdexcept>

ToolHandlerPtr ToolFactory::createHandler(ToolType toolType, const ToolContext& toolContext) {
    if (auto cached = _toolCache.find(toolType); cached != _toolCache.end()) {
        // The caller may still hold this handler, as ToolManager does when the current tool is
        // picked again. dispose() therefore resets the object itself, while the erase gives up
        // only the factory's reference.
        cached->second->dispose();
        _toolCache.erase(cached);
        logger().debug(QStringLiteral("ToolFactory: disposed the ") + toolTypeName(toolType) +
                       QStringLiteral(" handler"));
    }
    ToolHandlerPtr handler = _createNewHandler(toolType, toolContext);
    _toolCache[toolType] = handler;
    logger().debug(QStringLiteral("ToolFactory: made a ") + toolTypeName(toolType) +
                   QStringLiteral(" handler"));
    return handler;
}

ToolHandlerPtr ToolFactory::_createNewHandler(ToolType toolType, const ToolContext& toolContext) {
    switch (toolType) {
    case ToolType::pen:
        return std::make_shared<PenHandler>(toolContext);
    case ToolType::marker:
        return std::make_shared<MarkerHandler>(toolContext);
    case ToolType::shape:
        return std::make_shared<ShapeHandler>(toolContext);
    case ToolType::eraser:
        return std::make_shared<EraserHandler>(toolContext);
    case ToolType::lasso:
        return std::make_shared<LassoHandler>(toolContext);
    case ToolType::text:
        return std::make_shared<TextHandler>(toolContext);
    case ToolType::image:
        break;
    }
    // Thrown before createHandler() stores anything, so no image entry ever enters the cache.
    throw std::invalid_argument(
        (QStringLiteral("未知工具类型: ") + toolTypeName(toolType)).toStdString());
}

void ToolFactory::dispose() {
    for (auto& [type, handler] : _toolCache)
        handler->dispose();
    _toolCache.clear();
}
