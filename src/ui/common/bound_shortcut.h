#pragma once

#include <QString>
#include <Qt>

class QShortcut;
class QWidget;

// A shortcut on `parent` for one of the program's actions (ShortcutBindings::actions), on the key
// the user bound to it; it takes the new key when the bindings are saved. Without a key it stays
// idle. The caller connects activated().
QShortcut* boundShortcut(const QString& actionId, QWidget* parent,
                         Qt::ShortcutContext context = Qt::WindowShortcut);
