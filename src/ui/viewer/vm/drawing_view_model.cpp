/*
 * Holds the state of the drawing tools for the screen: the chosen tool, the drawing and hand modes
 * and the pen, marker, shape and eraser settings. Setters store their value and announce it with
 * changed(). Until initToolManager() has run, switchTool() only notes the choice, which is applied
 * when the manager is made. The manager is given a pointer to the settings held here, not a set of
 * its own.
 */
#include "ui/viewer/vm/drawing_view_model.h"

#include "utils/logger.h"

DrawingViewModel::DrawingViewModel(QObject* parent)
    : QObject(parent) {}

DrawingViewModel::~DrawingViewModel() = default;

// Emits without comparing old and new, so a slot of changed() that calls a setter unconditionally
// would go round in a loop.
template <typename T> void DrawingViewModel::_set(T& field, T value) {
    field = value;
    Q_EMIT changed();
}

void DrawingViewModel::setArchiveState(ArchiveState state) {
    _set(_archiveState, state);
}

void DrawingViewModel::switchTool(ToolType toolType) {
    if (_toolManager) {
        // The manager is asked first: if it throws, the earlier tool and mode stand and no change
        // is announced.
        try {
            _toolManager->switchTool(toolType);
        } catch (const std::exception& e) {
            logger().error(QStringLiteral("DrawingViewModel: no such tool"),
                           QString::fromUtf8(e.what()));
            return;
        }
    }
    _currentTool = toolType;
    // The lasso turns drawing mode off and any other tool turns it on; hand mode is left as it is.
    _isDrawingMode = toolType != ToolType::lasso;
    Q_EMIT changed();
}

void DrawingViewModel::setDrawingMode(bool on) {
    _set(_isDrawingMode, on);
}

void DrawingViewModel::setHandMode(bool on) {
    _isHandMode = on;
    // One way only: switching hand mode off does not bring drawing mode back.
    if (on)
        _isDrawingMode = false;
    Q_EMIT changed();
}

void DrawingViewModel::setEraserMode() {
    // The eraser shows in this state as the pen with drawing mode off.
    _currentTool = ToolType::pen;
    _isDrawingMode = false;
    Q_EMIT changed();
}

void DrawingViewModel::setEraserSize(double size) {
    _set(_settings.eraserSize, size);
}

void DrawingViewModel::setShapeType(ShapeType type) {
    _settings.shapeType = type;
    _currentTool = ToolType::shape;
    Q_EMIT changed();
}

void DrawingViewModel::setPenColor(QRgb color) {
    _set(_settings.penColor, color);
}

void DrawingViewModel::setPenWidth(double width) {
    _set(_settings.penWidth, width);
}

void DrawingViewModel::setMarkerColor(QRgb color) {
    _set(_settings.markerColor, color);
}

void DrawingViewModel::setMarkerOpacity(double opacity) {
    _set(_settings.markerOpacity, opacity);
}

void DrawingViewModel::setMarkerWidth(double width) {
    _set(_settings.markerWidth, width);
}

void DrawingViewModel::setShapeColor(QRgb color) {
    _set(_settings.shapeColor, color);
}

void DrawingViewModel::setShapeWidth(double width) {
    _set(_settings.shapeWidth, width);
}

void DrawingViewModel::setShapeFillColor(QRgb color) {
    _set(_settings.shapeFillColor, color);
}

void DrawingViewModel::setShapeFillOpacity(double opacity) {
    _set(_settings.shapeFillOpacity, opacity);
}

DrawingIcon DrawingViewModel::shapeIcon(ShapeType type) {
    switch (type) {
    case ShapeType::line:
        return DrawingIcon::line;
    case ShapeType::rectangle:
        return DrawingIcon::rectangle;
    case ShapeType::circle:
        return DrawingIcon::circle;
    case ShapeType::arrow:
        return DrawingIcon::arrow;
    case ShapeType::triangle:
        return DrawingIcon::triangle;
    case ShapeType::star:
        return DrawingIcon::star;
    }
    // Reached only by a value outside the cases above. Without a default, compilers can warn when
    // a new shape is not handled.
    return DrawingIcon::rectangle;
}

DrawingIcon DrawingViewModel::getIcon(ToolType toolType) const {
    switch (toolType) {
    case ToolType::marker:
        return DrawingIcon::marker;
    case ToolType::shape:
        return shapeIcon(_settings.shapeType);
    // Tools without a case here, such as the lasso, get the pen's icon.
    default:
        return DrawingIcon::pen;
    }
}

void DrawingViewModel::initToolManager(MarkerViewModel* marker) {
    // A second call keeps the first manager together with the marker it was given.
    if (_toolManager) {
        logger().debug(QStringLiteral("DrawingViewModel: the document already has a tool manager"));
        return;
    }
    // The context points into this object and its callback captures it, so the manager must not
    // outlive the view model, which owns it.
    _toolManager = std::make_unique<ToolManager>(
        ToolContext{marker, &_settings, [this] { Q_EMIT toolChanged(); }});
    // The chosen tool is always one the factory makes: the image tool is never chosen.
    _toolManager->switchTool(_currentTool);
    Q_EMIT changed();
}

void DrawingViewModel::dispose() {
    logger().info(QStringLiteral("DrawingViewModel disposed"));
    if (_toolManager) {
        try {
            _toolManager->dispose();
        } catch (const std::exception& e) {
            logger().error(QStringLiteral("DrawingViewModel dispose错误: ") +
                           QString::fromUtf8(e.what()));
        }
    }
    // Cuts the connections from this object's own signals, not those leading into it. It comes
    // last, so a signal sent while the manager is disposed of still reaches its listeners.
    disconnect(this, nullptr, nullptr, nullptr);
}
