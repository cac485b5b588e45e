#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Secrets in the system keychain under the service "Lekto", one entry per name ("chatApiKey",
// "baiduAppKey", ...). Everything runs on the UI thread; callbacks come from the event loop.
// Values are never logged.

// Reads the entries of `names`: a value held in memory for this run first (see writeSecret),
// then the keychain, else `fallback(name)` (an older preference of that name). Values are trimmed;
// a missing one is "". `done` gets the values in the order of `names`. A keychain that does not
// answer promptly counts as missing, so an absent Secret Service never holds a caller up for long.
void readSecrets(const QStringList& names, std::function<QString(const QString&)> fallback,
                 std::function<void(const QStringList&)> done);

// Stores `value` under `name`, or removes the entry when `value` is empty. `done` gets "" on
// success, else a short reason to show (never the value). Until the keychain has taken it, and
// for the rest of the run when it cannot, the value is held in memory and read from there, so a
// desktop without a keyring still uses the key the user typed; it is never written anywhere else.
void writeSecret(const QString& name, const QString& value,
                 std::function<void(const QString& error)> done);

// Whether `name` is held in memory only, to be forgotten when the program ends.
bool isSecretHeldInMemory(const QString& name);
// What the user is told about a secret held in memory only.
QString secretHeldInMemoryNotice();
