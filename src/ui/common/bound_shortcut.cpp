#include "ui/common/bound_shortcut.h"

#include "data/app_settings.h"

#include <QShortcut>
#include <QWidget>

QShortcut* boundShortcut(const QString& actionId, QWidget* parent, Qt::ShortcutContext context) {
    auto* shortcut = new QShortcut(parent);
    shortcut->setContext(context);
    const auto rebind = [shortcut, actionId] {
        shortcut->setKey(AppSettings::load().shortcuts.keys(actionId));
    };
    rebind();
    QObject::connect(ShortcutBindings::notifier(), &ShortcutNotifier::changed, shortcut, rebind);
    return shortcut;
}
