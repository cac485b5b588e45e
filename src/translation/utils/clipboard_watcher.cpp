/*
 * Passes the system clipboard's change signal on to registered listeners while at least one
 * start() is outstanding. Registering and watching are independent: a listener hears nothing until
 * someone calls start().
 */
#include "translation/utils/clipboard_watcher.h"

#include <QClipboard>
#include <QGuiApplication>

ClipboardWatcher& ClipboardWatcher::instance() {
    // Never deleted, so no destructor runs at exit after the QGuiApplication it is connected to
    // has gone.
    static ClipboardWatcher* watcher = new ClipboardWatcher;
    return *watcher;
}

ClipboardWatcher::ClipboardWatcher() {
    // dataChanged() is the clipboard's own signal; the selection has selectionChanged().
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardWatcher::_notify);
}

void ClipboardWatcher::addListener(ClipboardListener* listener) {
    // Adding a listener twice still gets it told once per change.
    if (!_listeners.contains(listener))
        _listeners.append(listener);
}

void ClipboardWatcher::removeListener(ClipboardListener* listener) {
    _listeners.removeAll(listener);
}

void ClipboardWatcher::start() {
    ++_starts;
}

void ClipboardWatcher::stop() {
    // A surplus stop() is ignored; a negative count would swallow the next start().
    if (_starts > 0)
        --_starts;
}

void ClipboardWatcher::_notify() {
    if (!isWatching())
        return;
    // A listener may unregister while it is told.
    const QList<ClipboardListener*> listeners = _listeners;
    // The copy keeps the loop valid, and the check skips a listener that an earlier one has just
    // removed and perhaps destroyed.
    for (ClipboardListener* listener : listeners)
        if (_listeners.contains(listener))
            listener->onClipboardChanged();
}
