/*
 * Wraps one window and turns its state-change events into signals. The event filter compares the
 * present state with the remembered one, so a signal marks a real change. The window is held by a
 * QPointer, and calls on it are skipped once it is gone.
 */
#include "ui/common/window_manager.h"

#include <QEvent>

namespace {
// Clears itself when the manager is destroyed along with its window.
QPointer<WindowManager> mainInstance;
}

WindowManager::WindowManager(QWidget* window)
    : QObject(window)
    , _window(window) {
    window->installEventFilter(this);
    _wasMaximized = isMaximized();
    // The first manager made stays the main one while it lives.
    if (!mainInstance)
        mainInstance = this;
}

WindowManager* WindowManager::instance() {
    return mainInstance;
}

bool WindowManager::isMaximized() const {
    return _window && (_window->windowState() & Qt::WindowMaximized);
}

void WindowManager::show() {
    if (_window)
        _window->show();
}

void WindowManager::focus() {
    if (!_window)
        return;
    _window->raise();
    _window->activateWindow();
}

void WindowManager::minimize() {
    if (_window)
        _window->showMinimized();
}

void WindowManager::maximize() {
    if (_window)
        _window->showMaximized();
}

void WindowManager::unmaximize() {
    // showNormal() leaves full screen too.
    if (_window)
        _window->showNormal();
}

bool WindowManager::isFullScreen() const {
    return _window && (_window->windowState() & Qt::WindowFullScreen);
}

void WindowManager::toggleFullScreen() {
    // Flips the full-screen bit alone, so a maximised window is maximised again afterwards.
    if (_window)
        _window->setWindowState(_window->windowState() ^ Qt::WindowFullScreen);
}

void WindowManager::close() {
    if (_window)
        _window->close();
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _window && event->type() == QEvent::WindowStateChange) {
        const bool now = isMaximized();
        // Minimising a normal window sends this event too, but changes neither flag and emits
        // nothing.
        if (now != _wasMaximized) {
            // Stored before the signal, so a slot that changes the window again is compared with
            // the new state.
            _wasMaximized = now;
            if (now)
                Q_EMIT maximized();
            else
                Q_EMIT unmaximized();
        }
        if (isFullScreen() != _wasFullScreen) {
            _wasFullScreen = isFullScreen();
            Q_EMIT fullScreenChanged(_wasFullScreen);
        }
    }
    return QObject::eventFilter(watched, event);
}
