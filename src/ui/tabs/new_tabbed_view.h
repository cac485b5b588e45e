#pragma once

#include <QWidget>

class QStackedWidget;
class NewTabbedViewController;
class TabStrip;
class WindowButtons;
class WindowManager;

// The window's whole area: the tab strip with the window buttons on the right, and below it the
// tabs' contents. Every content stays alive while hidden; only the selected one is shown.
class NewTabbedView : public QWidget {
    Q_OBJECT
public:
    explicit NewTabbedView(WindowManager* windowManager, QWidget* parent = nullptr);

    bool isMaximized() const { return _isMaximized; }
    TabStrip* tabStrip() const { return _strip; }
    WindowButtons* windowButtons() const { return _buttons; }
    QStackedWidget* stack() const { return _stack; }

private:
    // Ctrl+Tab and Ctrl+Shift+Tab switch tabs, Ctrl+W closes the current one.
    void _addShortcuts();
    void _setMaximized(bool maximized);
    void _sync();

    NewTabbedViewController* _controller;
    WindowManager* _windowManager;
    TabStrip* _strip;
    WindowButtons* _buttons;
    QStackedWidget* _stack;
    bool _isMaximized = false;
};
