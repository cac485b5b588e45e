/*
 * Feeds mouse input on one page to the current tool and repaints what results. A press goes to the
 * tool manager as a pointer down; moves count as hovering without a press, and become a drag once
 * they pass the start distance. Release, a changed size and destruction each finish an open drag
 * through _endDrag. Painting is left to the canvas painter, which gets the page's strokes and the
 * current handler, while signals from the two view models decide whether input is taken, which
 * cursor shows and whether the text editor is open.
 */
#include "ui/overlay_canvas/drawing_overlay.h"

#include "ui/overlay_canvas/text_input_overlay.h"
#include "ui/overlay_canvas/vm/text_handler.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

DrawingOverlay::DrawingOverlay(int pageNumber, QSizeF pageSize, DrawingViewModel* drawing,
                               MarkerViewModel* marker, QWidget* parent)
    : QWidget(parent)
    , _drawing(drawing)
    , _marker(marker)
    , _painter(pageNumber, pageSize, [this] { update(); }) {
    // Without tracking, Qt sends moves only while a button is down, and the tool would get no
    // hover positions.
    setMouseTracking(true);
    connect(_drawing, &DrawingViewModel::changed, this, &DrawingOverlay::_syncInput);
    connect(_drawing, &DrawingViewModel::toolChanged, this, [this] {
        _syncEditor();
        update();
    });
    // The strokes may have been edited in place, which comparing the list alone would not show, so
    // the painter is told to check them again.
    connect(_marker, &MarkerViewModel::changed, this, [this] {
        _painter.invalidate();
        update();
    });
    _syncInput();
}

DrawingOverlay::~DrawingOverlay() {
    // Disconnected first: ending the drag and saving the text call into the tools, and a signal
    // coming back must not run the slots of a half-destroyed overlay.
    disconnect(_marker, nullptr, this, nullptr);
    disconnect(_drawing, nullptr, this, nullptr);
    // Scrolled far away or closed in the middle of a drag: the stroke so far is kept.
    if (_dragging)
        _endDrag();
    // Likewise an open text.
    ToolManager* manager = _drawing->toolManager();
    if (_editor && manager)
        if (auto* text = dynamic_cast<TextHandler*>(manager->currentHandler()))
            text->saveText();
}

double DrawingOverlay::scale() const {
    // Taken from the width alone: a page 600 units wide shown 900 pixels wide gives 1.5. A page
    // without width gives 0 instead of a division by zero.
    const double pageWidth = _painter.pageSize().width();
    return pageWidth > 0 ? width() / pageWidth : 0.0;
}

void DrawingOverlay::_syncInput() {
    const bool input = _drawing->acceptsInput();
    setAttribute(Qt::WA_TransparentForMouseEvents, !input);
    if (!input)
        unsetCursor();
    else if (_drawing->currentTool() == ToolType::text)
        setCursor(Qt::IBeamCursor);
    else
        setCursor(Qt::CrossCursor);
    _syncEditor();
    update();
}

void DrawingOverlay::_syncEditor() {
    ToolManager* manager = _drawing->toolManager();
    auto* text = manager ? dynamic_cast<TextHandler*>(manager->currentHandler()) : nullptr;
    // All three must hold; the page check keeps the overlays of other pages from opening an editor
    // for the same text.
    const bool open = text && text->isEditing() && text->panPageNumber() == pageNumber();
    if (open && !_editor) {
        _editor = new TextInputOverlay(
            text, scale(), [this] { update(); }, this);
    } else if (!open && _editor) {
        // Deleted later: the editor may be closing from one of its own buttons.
        _editor->hide();
        _editor->deleteLater();
        // Cleared at once, so a new editor can open before the old one is really deleted.
        _editor = nullptr;
    }
}

QList<StrokePtr> DrawingOverlay::_strokes() const {
    const Archive* archive = _marker->archive();
    const QList<StrokePtr>* list = archive ? archive->strokes.list(pageNumber()) : nullptr;
    return list ? *list : QList<StrokePtr>();
}

PointerEvent DrawingOverlay::_pointerEvent(QPointF position) const {
    return {position, pageNumber(), scale()};
}

void DrawingOverlay::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The parent's rectangle in this overlay's coordinates: with the overlay at y = -300 in a
    // parent 800 high, rows 300 to 1099 are visible, as far as the overlay reaches.
    const QRect visible =
        parentWidget() ? parentWidget()->rect().translated(-pos()).intersected(rect()) : rect();
    ToolManager* manager = _drawing->toolManager();
    _painter.paint(p, _strokes(), manager ? manager->currentHandler() : nullptr, size(),
                   event->rect(), visible, devicePixelRatioF());
}

void DrawingOverlay::mousePressEvent(QMouseEvent* event) {
    ToolManager* manager = _drawing->toolManager();
    if (event->button() != Qt::LeftButton || !manager) {
        event->ignore(); // the middle button still pans the view
        return;
    }
    _pressed = true;
    _dragging = false;
    _downPosition = event->position();
    manager->handlePointerDown(_pointerEvent(event->position()));
    // The press may have opened or closed a text, so the editor is brought in line right away.
    _syncEditor();
}

void DrawingOverlay::mouseMoveEvent(QMouseEvent* event) {
    ToolManager* manager = _drawing->toolManager();
    if (!manager)
        return;
    if (!_pressed) {
        manager->handlePointerHover(_pointerEvent(event->position()));
        return;
    }
    if (!_dragging) {
        // With a start distance of 10, a move of 6 right and 3 down (9) still waits, while 6 and 4
        // (10) begins the drag.
        if ((event->position() - _downPosition).manhattanLength() <
            QApplication::startDragDistance())
            return;
        _dragging = true;
        // The stroke starts where the pointer went down, not where the drag was recognised.
        manager->handlePanStart({_downPosition}, pageNumber(), scale());
    }
    // Also runs for the move that started the drag, so the first step already leads from the press
    // position to the pointer.
    manager->handlePanUpdate({event->position()});
    manager->handlePointerMove(_pointerEvent(event->position()));
    update(_dirtyAfterStep());
}

void DrawingOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _pressed = false;
    if (_dragging)
        _endDrag();
}

void DrawingOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The zoom changed: positions of the rest of the drag would no longer match its scale.
    if (_dragging && event->oldSize() != event->size()) {
        // _endDrag leaves _pressed set; it is cleared as well, or the next move with the button
        // still held could start a second drag from the old press position.
        _endDrag();
        _pressed = false;
    }
    if (_editor)
        _editor->place(scale());
}

// The wheel belongs to the view under the overlay: scrolling and Ctrl+wheel zoom go on while
// drawing. Handed on explicitly, since Qt does not pass on a wheel event that was sent.
void DrawingOverlay::wheelEvent(QWheelEvent* event) {
    QWidget* view = parentWidget();
    if (!view) {
        event->ignore();
        return;
    }
    // The position is converted to the parent's coordinates, so that a zoom at the pointer keeps
    // its point.
    QWheelEvent forwarded(mapToParent(event->position()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(),
                          event->modifiers(), event->phase(), event->inverted(), event->source());
    QApplication::sendEvent(view, &forwarded);
    // Accepted even if the view ignored its copy, so Qt does not pass the original up as a second
    // scroll.
    event->accept();
}

void DrawingOverlay::_endDrag() {
    // Cleared before the tool is called, so that isDragging is already false for anything the
    // tool's end step sets off.
    _dragging = false;
    if (ToolManager* manager = _drawing->toolManager())
        manager->handlePanEnd();
    update();
}

QRect DrawingOverlay::_dirtyAfterStep() const {
    // Needs a tool manager; the caller, mouseMoveEvent, has checked for one.
    const ToolHandler* handler = _drawing->toolManager()->currentHandler();
    const Stroke* stroke = handler->currentStroke.get();
    // No live stroke counts as a shape here, which selects the whole overlay. Shapes and lassos
    // need that too, as one step can change more than their last segment.
    const ToolType type = stroke ? stroke->tool->type() : ToolType::shape;
    if (type != ToolType::pen && type != ToolType::marker)
        return rect();
    return _painter.segmentBounds(*stroke, stroke->points.size() - 1, size());
}
