/*
 * Looks up the action for a key press in its own copy of the stored bindings, which is replaced
 * each time the notifier reports a change.
 */
#include "ui/common/bound_keys.h"

#include "data/shortcut_bindings.h"

#include <QKeyEvent>

BoundKeys::BoundKeys(QObject* parent)
    : QObject(parent)
    , _bindings(ShortcutBindings::stored()) {
    connect(ShortcutBindings::notifier(), &ShortcutNotifier::changed, this,
            [this] { _bindings = ShortcutBindings::stored(); });
}

QString BoundKeys::actionFor(const QKeyEvent* event) const {
    // Qt flags number pad keys with KeypadModifier; left in, the pad's "+" would not match a
    // binding for plain "+".
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QString action =
        _bindings.actionFor(QKeySequence(QKeyCombination(modifiers, Qt::Key(event->key()))));
    if (!action.isEmpty() || !(modifiers & Qt::ShiftModifier))
        return action;
    // Shift is part of typing "+" or "?", not a modifier the user chose.
    const QString text = event->text();
    // Shift+A must not fall back to the binding of A, and Shift+F5, which types nothing printable,
    // must not start F5's action.
    if (text.isEmpty() || !text.front().isPrint() || text.front().isLetter())
        return {};
    return _bindings.actionFor(
        QKeySequence(QKeyCombination(modifiers & ~Qt::ShiftModifier, Qt::Key(event->key()))));
}
