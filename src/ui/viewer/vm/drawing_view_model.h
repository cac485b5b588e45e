#pragma once

#include "domain/models/tool.h"
#include "ui/overlay_canvas/vm/drawing_settings.h"
#include "ui/overlay_canvas/vm/tool_manager.h"

#include <QObject>

#include <memory>

// Which glyph a drawing tool or shape kind shows; the UI maps roles to icon glyphs.
enum class DrawingIcon { pen, marker, line, rectangle, circle, arrow, triangle, star };

// The drawing state of one open document: the chosen tool, whether the page overlays take
// pointer input, the settings new strokes are made with, and the document's one ToolManager.
// Settings live in memory only; a new reader tab starts from the initial values.
//
// Drawing waits for the document's archive: until it has loaded (and for good if it could not
// be loaded) the overlays take no input, so nothing drawn is silently lost.
//
// UI thread only. Every setter notifies through changed().
class DrawingViewModel : public QObject {
    Q_OBJECT
public:
    enum class ArchiveState { loading, ready, failed };

    explicit DrawingViewModel(QObject* parent = nullptr);
    ~DrawingViewModel() override;

    ToolManager* toolManager() const { return _toolManager.get(); }
    bool isDrawingMode() const { return _isDrawingMode; }
    double eraserSize() const { return _settings.eraserSize; }
    ShapeType shapeType() const { return _settings.shapeType; }
    ToolType currentTool() const { return _currentTool; }
    QRgb markerColor() const { return _settings.markerColor; }
    double markerOpacity() const { return _settings.markerOpacity; }
    QRgb penColor() const { return _settings.penColor; }
    double penWidth() const { return _settings.penWidth; }
    double markerWidth() const { return _settings.markerWidth; }
    QRgb shapeColor() const { return _settings.shapeColor; }
    double shapeWidth() const { return _settings.shapeWidth; }
    QRgb shapeFillColor() const { return _settings.shapeFillColor; }
    double shapeFillOpacity() const { return _settings.shapeFillOpacity; }
    bool isHandMode() const { return _isHandMode; }

    ArchiveState archiveState() const { return _archiveState; }
    void setArchiveState(ArchiveState state);
    // Whether the page overlays take pointer input now.
    bool acceptsInput() const { return _isDrawingMode && _archiveState == ArchiveState::ready; }

    void switchTool(ToolType toolType);
    void setDrawingMode(bool on);
    void setHandMode(bool on);
    // The chosen tool becomes pen and drawing stops; the tool manager is not told.
    void setEraserMode();
    void setEraserSize(double size);
    // The next shape's kind; the tool becomes shape, the tool manager is not told.
    void setShapeType(ShapeType type);
    void setPenColor(QRgb color);
    void setPenWidth(double width);
    void setMarkerColor(QRgb color);
    void setMarkerOpacity(double opacity);
    void setMarkerWidth(double width);
    void setShapeColor(QRgb color);
    void setShapeWidth(double width);
    void setShapeFillColor(QRgb color);
    void setShapeFillOpacity(double opacity);

    DrawingIcon getIcon(ToolType toolType) const;
    static DrawingIcon shapeIcon(ShapeType type);

    // Makes the document's tool manager, whose tools mark through `marker` and read these
    // settings, and switches it to the current tool. A document has one manager: later calls
    // keep the first.
    void initToolManager(MarkerViewModel* marker);
    // The tab is closing: the current tool finishes its work, every handler is disposed and the
    // listeners are released.
    void dispose();

Q_SIGNALS:
    void changed();
    void toolChanged();

private:
    template <typename T> void _set(T& field, T value);

    std::unique_ptr<ToolManager> _toolManager;
    DrawingSettings _settings;
    bool _isDrawingMode = false;
    ToolType _currentTool = ToolType::pen;
    bool _isHandMode = true;
    ArchiveState _archiveState = ArchiveState::loading;
};
