#include "ui/overlay_canvas/vm/tool_manager.h"

#include "utils/logger.h"

ToolManager::ToolManager(ToolContext toolContext)
    : _toolContext(toolContext)
    , _currentHandler(_factory.createHandler(ToolType::pen, _toolContext)) {
    _currentHandler->onActivate();
}

void ToolManager::switchTool(ToolType toolType) {
    logger().debug(QStringLiteral("ToolManager: switch to ") + toolTypeName(toolType));
    // Deactivating first lets the handler finish its work (an open text is saved) before the
    // factory disposes it when the new tool is of the same type.
    _currentHandler->onDeactivate();
    try {
        _currentHandler = _factory.createHandler(toolType, _toolContext);
    } catch (...) {
        _currentHandler->onActivate();
        throw;
    }
    _currentHandler->onActivate();
}

void ToolManager::handlePanStart(const DragDetails& details, int pageNumber, double scale) {
    logger().debug(QStringLiteral("ToolManager: drag starts on page ") +
                   QString::number(pageNumber));
    _currentHandler->onPanStart(details, pageNumber, scale);
}

void ToolManager::handlePanUpdate(const DragDetails& details) {
    // Not logged: it runs for every pointer move of a drag.
    _currentHandler->onPanUpdate(details);
}

void ToolManager::handlePanEnd() {
    logger().debug(QStringLiteral("ToolManager: drag ends"));
    _currentHandler->onPanEnd();
}

void ToolManager::handlePointerDown(const PointerEvent& event) {
    _currentHandler->onPointerDown(event);
}

void ToolManager::handlePointerMove(const PointerEvent& event) {
    _currentHandler->onPointerMove(event);
}

void ToolManager::handlePointerHover(const PointerEvent& event) {
    _currentHandler->onPointerHover(event);
}

void ToolManager::dispose() {
    _currentHandler->onDeactivate();
    _factory.dispose();
}
