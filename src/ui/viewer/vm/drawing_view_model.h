#pragma once

#include "domain/models/tool.h"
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
    double eraserSize() const { return _eraserSize; }
    ShapeType shapeType() const { return _shapeType; }
    ToolType currentTool() const { return _currentTool; }
    QRgb markerColor() const { return _markerColor; }
    double markerOpacity() const { return _markerOpacity; }
    QRgb penColor() const { return _penColor; }
    double penWidth() const { return _penWidth; }
    double markerWidth() const { return _markerWidth; }
    QRgb shapeColor() const { return _shapeColor; }
    double shapeWidth() const { return _shapeWidth; }
    QRgb shapeFillColor() const { return _shapeFillColor; }
    double shapeFillOpacity() const { return _shapeFillOpacity; }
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

    // The outline paint of a new pen, marker or shape stroke drawn at `scale`: `width` view pixels
    // become page units, with round caps and joins.
    static Paint freehandPaint(QRgb color, double width, double scale);

    // Makes the document's tool manager and switches it to the current tool. A document has one
    // manager: later calls keep the first.
    void initToolManager(ToolContext toolContext);
    // The tab is closing: the current tool finishes its work, every handler is disposed and the
    // listeners are released.
    void dispose();

    // A tool's own state changed in a way the page overlays show (an editor opened or closed).
    void toolStateChanged() { emit toolChanged(); }

signals:
    void changed();
    void toolChanged();

private:
    template <typename T> void _set(T& field, T value);

    std::unique_ptr<ToolManager> _toolManager;
    bool _isDrawingMode = false;
    double _eraserSize = 10;
    ShapeType _shapeType = ShapeType::rectangle;
    ToolType _currentTool = ToolType::pen;
    QRgb _markerColor = 0xFFFFEB3B;
    double _markerOpacity = 0.5;
    QRgb _penColor = 0xFF2196F3;
    double _penWidth = 2;
    double _markerWidth = 4;
    QRgb _shapeColor = 0xFF2196F3;
    double _shapeWidth = 2;
    QRgb _shapeFillColor = 0xFF2196F3;
    double _shapeFillOpacity = 0.3;
    bool _isHandMode = true;
    ArchiveState _archiveState = ArchiveState::loading;
};
