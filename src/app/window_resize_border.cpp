/*
 * Filters the application's events for those of one window's native handle and turns the pointer's
 * position into a set of edges. Moves use that set to choose the override cursor, and a left press
 * uses it to start a system resize. The edges last shown are remembered, so the cursor changes
 * only when they do.
 */
#include "app/window_resize_border.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges) {
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    if ((left && top) || (right && bottom))
        return Qt::SizeFDiagCursor;
    if ((right && top) || (left && bottom))
        return Qt::SizeBDiagCursor;
    return (left || right) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

WindowResizeBorder::WindowResizeBorder(QWidget* window)
    : QObject(window)
    , _window(window) {
    // The border lies over the window's children: their events are seen on the way to them.
    qApp->installEventFilter(this);
}

Qt::Edges WindowResizeBorder::edgesAt(QPoint point, QSize size, int border) {
    Qt::Edges edges;
    if (point.x() < 0 || point.y() < 0 || point.x() >= size.width() || point.y() >= size.height())
        return edges;
    // With width 1100 and border 5, x from 0 to 4 is the left edge and 1095 to 1099 the right; a
    // corner gives two edges.
    if (point.x() < border)
        edges |= Qt::LeftEdge;
    if (point.x() >= size.width() - border)
        edges |= Qt::RightEdge;
    if (point.y() < border)
        edges |= Qt::TopEdge;
    if (point.y() >= size.height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

bool WindowResizeBorder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::Leave)
        return false;
    // The window system's window sees every pointer event, also those over children and those
    // that no child tracks.
    QWindow* handle = _window ? _window->windowHandle() : nullptr;
    if (!handle || watched != handle)
        return false;
    if (type == QEvent::Leave) {
        _showCursor({});
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool resizable = !(_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    // A move counts only with no button down, so a drag begun inside the window shows no resize
    // arrows; a press counts only when left is the sole button held.
    const Qt::MouseButtons wanted = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::Edges edges = resizable && mouse->buttons() == wanted
                                ? edgesAt(mouse->position().toPoint(), handle->size())
                                : Qt::Edges();
    if (type == QEvent::MouseMove) {
        _showCursor(edges);
        return false;
    }
    // A press on the border is the window's, not the child's under it.
    return edges && handle->startSystemResize(edges);
}

void WindowResizeBorder::_showCursor(Qt::Edges edges) {
    if (edges == _cursorEdges)
        return;
    // Override cursors form a stack: the old one is popped before another is pushed, so this
    // object has at most one on it.
    if (_cursorEdges)
        QApplication::restoreOverrideCursor();
    _cursorEdges = edges;
    if (edges)
        QApplication::setOverrideCursor(cursorFor(edges));
}
