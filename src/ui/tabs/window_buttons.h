#pragma once

#include <QWidget>

class QToolButton;
class WindowManager;

// Minimise, maximise or restore, and close: the window's own buttons, since the native title bar
// is hidden.
class WindowButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 46;

    WindowButtons(WindowManager* windowManager, QWidget* parent = nullptr);
    // Shows two overlapping squares and "还原" while maximised, one square and "最大化" otherwise.
    void setMaximized(bool maximized);
    QSize sizeHint() const override;

    QToolButton* minimizeButton() const { return _minimize; }
    QToolButton* maximizeButton() const { return _maximize; }
    QToolButton* closeButton() const { return _close; }

private:
    WindowManager* _windowManager;
    QToolButton* _minimize;
    QToolButton* _maximize;
    QToolButton* _close;
    bool _maximized = false;
};
