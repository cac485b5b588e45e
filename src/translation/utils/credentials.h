#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Reads credentials by their preference names ("baiduAppKey", ...): a value the keychain could
// not take, held in memory for this run, first; then the system keychain (service "Lekto",
// account = the name); else the preference of that name. Values
// are trimmed; a missing one is "". `done` is called from the event loop with the values in
// the order of `names`. A keychain that does not answer promptly counts as empty, so a missing
// Secret Service never holds a translation up for long. Values are never logged.
void readCredentials(const QStringList& names, std::function<void(const QStringList&)> done);

// Stores a credential in the system keychain (service "Lekto", account = `name`); an empty
// value deletes it. Once stored, a copy left in the preferences by an older version is removed,
// so the secret no longer sits in a plain file. `done` gets "" on success, else the keychain's
// error text; the value is then used from memory until the program ends and never written
// anywhere else.
void writeCredential(const QString& name, const QString& value,
                     std::function<void(const QString& error)> done);
