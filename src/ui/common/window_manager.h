#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The program's view of its one top-level window: show, focus, minimise, maximise, restore,
// close, and events when the window becomes maximised or stops being so, whatever caused it
// (our buttons, the system's window menu, a double-click, a keyboard shortcut).
class WindowManager : public QObject {
    Q_OBJECT
public:
    explicit WindowManager(QWidget* window);

    // The manager of the application's main window, or null before there is one.
    static WindowManager* instance();

    QWidget* window() const { return _window; }
    bool isMaximized() const;
    void show();
    void focus();
    void minimize();
    void maximize();
    void unmaximize();
    void close();
    bool isFullScreen() const;
    // Full screen on, or back to the state before it.
    void toggleFullScreen();

Q_SIGNALS:
    void maximized();
    void unmaximized();
    void fullScreenChanged(bool fullScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> _window;
    bool _wasMaximized = false;
    bool _wasFullScreen = false;
};
