#pragma once

#include <QList>
#include <QObject>

// Told when the text on the system clipboard may have changed.
class ClipboardListener {
public:
    virtual ~ClipboardListener() = default;
    virtual void onClipboardChanged() = 0;
};

// The process's one clipboard watcher. It follows the clipboard only, never the X11 primary
// selection (which changes with every text selection). Watching is counted: every `start()`
// needs its own `stop()`, so one panel that goes away does not end another's recording.
// UI thread only; listeners are not owned and must unregister before they go.
class ClipboardWatcher : public QObject {
    Q_OBJECT
public:
    static ClipboardWatcher& instance();

    void addListener(ClipboardListener* listener);
    void removeListener(ClipboardListener* listener);
    void start();
    void stop();
    bool isWatching() const { return _starts > 0; }

private:
    ClipboardWatcher();
    void _notify();

    QList<ClipboardListener*> _listeners;
    int _starts = 0;
};
