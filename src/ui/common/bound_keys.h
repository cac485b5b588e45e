#pragma once

#include "data/shortcut_bindings.h"

#include <QObject>

class QKeyEvent;

// The user's key bindings for a widget that reads its own key presses (the page view's scrolling,
// turning and zoom keys) rather than through QShortcut; reloaded whenever the bindings are saved.
class BoundKeys : public QObject {
    Q_OBJECT
public:
    explicit BoundKeys(QObject* parent = nullptr);

    // The action that `event` starts, or an empty text. A key whose character is typed with Shift
    // ("+" on most layouts) matches its binding with or without the Shift.
    QString actionFor(const QKeyEvent* event) const;

private:
    ShortcutBindings _bindings;
};
