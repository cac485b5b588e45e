#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The names the keyed services' credentials are stored under ("baiduAppKey", ...).
const QStringList& credentialNames();

// Reads credentials by their names: a value the keychain could not take, held in memory for this
// run, first; then the system keychain (service "Lekto", account = the name); else the plain copy
// an older version left in the preferences (`legacyCopies`, see TranslationSettings). Values are
// trimmed; a missing one is "". `done` is called from the event loop with the values in the order
// of `names`. A keychain that does not answer promptly counts as empty, so a missing Secret
// Service never holds a translation up for long. Values are never logged.
void readCredentials(const QStringList& names, const QHash<QString, QString>& legacyCopies,
                     std::function<void(const QStringList&)> done);
