#pragma once

#include "ui/overlay_canvas/canvas_painter.h"
#include "ui/overlay_canvas/vm/tool_context.h"

#include <QPointer>
#include <QWidget>

class DrawingViewModel;
class MarkerViewModel;
class TextInputOverlay;

// The drawing layer over one page of the PDF view, exactly the page's size. It paints the page's
// strokes and the active tool's visuals, and while the document takes drawing input it turns
// pointer events and drags into calls on the document's ToolManager, with this page's number
// and scale. Otherwise it lets every pointer event through to the page (text selection,
// panning); the wheel always reaches the view, so scrolling and Ctrl+wheel zoom keep working.
//
// A drag keeps to the overlay where it started. It starts at the pointer-down position once the
// pointer has moved far enough, and it is finished (its stroke kept) when this overlay goes
// away or the zoom changes under it. The text tool's editor is shown only on the page it was
// opened on; an overlay that goes away with an open editor saves its text.
//
// Both view models belong to the reader tab and outlive the overlay.
class DrawingOverlay : public QWidget {
    Q_OBJECT
public:
    DrawingOverlay(int pageNumber, QSizeF pageSize, DrawingViewModel* drawing,
                   MarkerViewModel* marker, QWidget* parent);
    ~DrawingOverlay() override;

    int pageNumber() const { return _painter.pageNumber(); }
    // View pixels per page unit.
    double scale() const;
    bool isDragging() const { return _dragging; }
    // The page's strokes are being drawn off the UI thread; they are shown when that ends.
    bool strokesPending() const { return _painter.isBuilding(); }
    // The text tool's editor, while it is open on this page.
    TextInputOverlay* textEditor() const { return _editor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void _syncInput();
    void _syncEditor();
    void _endDrag();
    // The overlay area a drag step changed, or the whole overlay when it cannot tell.
    QRect _dirtyAfterStep() const;
    PointerEvent _pointerEvent(QPointF position) const;
    QList<StrokePtr> _strokes() const;

    DrawingViewModel* _drawing;
    MarkerViewModel* _marker;
    CanvasPainter _painter;
    TextInputOverlay* _editor = nullptr;
    bool _pressed = false;
    bool _dragging = false;
    QPointF _downPosition;
};
