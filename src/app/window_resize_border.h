#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

// Lets a frameless window be resized from any edge or corner: a press within a few pixels of
// its border hands the drag to the window system (QWindow::startSystemResize), so that snapping
// and tiling work as with a framed window; the pointer shows the resize arrows there. Not while
// the window is maximised or full screen.
class WindowResizeBorder : public QObject {
    Q_OBJECT
public:
    static constexpr int kBorder = 5;

    // Watches the pointer over `window`; lives as long as the window.
    explicit WindowResizeBorder(QWidget* window);

    // The edges a point (window coordinates) of a window of `size` is near, if any.
    static Qt::Edges edgesAt(QPoint point, QSize size, int border = kBorder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _showCursor(Qt::Edges edges);

    QPointer<QWidget> _window;
    Qt::Edges _cursorEdges;
};
