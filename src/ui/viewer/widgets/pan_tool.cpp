/*
 * Turns pointer movement into scroll bar values: a press stores the start point, and each move
 * scrolls by the step since the previous one.
 */
#include "ui/viewer/widgets/pan_tool.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

bool PanTool::press(const QMouseEvent& event) {
    if (event.button() == Qt::MiddleButton)
        _view->viewport()->setCursor(Qt::ClosedHandCursor);
    else if (event.button() != Qt::LeftButton)
        return false;
    _from = event.position().toPoint();
    return true;
}

void PanTool::move(const QMouseEvent& event, bool) {
    const QPoint pos = event.position().toPoint();
    const QPoint delta = pos - _from;
    _from = pos;
    // Subtracted so the page follows the pointer: from 200, a drag 10 pixels down gives 190.
    _view->horizontalScrollBar()->setValue(_view->horizontalScrollBar()->value() - delta.x());
    _view->verticalScrollBar()->setValue(_view->verticalScrollBar()->value() - delta.y());
}

void PanTool::release(const QMouseEvent&) {
    _view->viewport()->unsetCursor();
}
