/*
 * Creates a shortcut that reads its key from the stored bindings at once and again after each
 * change to them.
 */
#include "ui/common/bound_shortcut.h"

#include "data/shortcut_bindings.h"

#include <QShortcut>
#include <QWidget>

QShortcut* boundShortcut(const QString& actionId, QWidget* parent, Qt::ShortcutContext context) {
    auto* shortcut = new QShortcut(parent);
    shortcut->setContext(context);
    const auto rebind = [shortcut, actionId] {
        shortcut->setKey(ShortcutBindings::stored().keys(actionId));
    };
    rebind();
    // With the shortcut as context, the connection ends when it is deleted, so the captured
    // pointer cannot dangle.
    QObject::connect(ShortcutBindings::notifier(), &ShortcutNotifier::changed, shortcut, rebind);
    return shortcut;
}
