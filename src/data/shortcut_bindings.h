#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class QSettings;

// One action of the program that a key can start.
struct ShortcutAction {
    QString id;               // stored as "shortcuts/<id>"
    QString category;         // the heading it is listed under, untranslated
    QString name;             // what the settings screen calls it, untranslated
    QKeySequence defaultKeys; // empty: no key unless the user gives one

    // The heading and the name in the language of the interface.
    QString shownCategory() const;
    QString shownName() const;
};

// Tells the program's shortcuts that the bindings were saved (UI thread only).
class ShortcutNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};

// The keys bound to the program's actions: the defaults, changed by the user's choices stored
// under "shortcuts/<id>" (portable key text, "none" for no key). One key starts at most one
// action.
class ShortcutBindings {
public:
    static inline const QString kGroup = QStringLiteral("shortcuts");
    // Every action a key can start, in the order the settings screen lists them.
    static const QList<ShortcutAction>& actions();
    static const ShortcutAction* action(const QString& id);
    static ShortcutNotifier* notifier();

    // The defaults.
    ShortcutBindings();

    // A stored binding that is empty, not a key, or taken by an action listed before it keeps
    // that action's default (logged once per value).
    static ShortcutBindings fromPreferences(QSettings& prefs);
    // The bindings stored in the program's preferences, read without the rest of the settings
    // (every shortcut made at start reads them).
    static ShortcutBindings stored();
    QVariantMap toPreferenceValues() const;

    QKeySequence keys(const QString& id) const { return _keys.value(id); }
    // The action that `keys` starts, or an empty text.
    QString actionFor(const QKeySequence& keys) const;
    // Binds `keys` (empty: unbinds). Refused, with the shown name of the action that holds it,
    // when another action has that key.
    std::optional<QString> bind(const QString& id, const QKeySequence& keys);

    bool operator==(const ShortcutBindings&) const = default;

private:
    QMap<QString, QKeySequence> _keys;
};
