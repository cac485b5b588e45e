#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Secrets in the system keychain under the service "Lekto", one entry per name ("chatApiKey",
// "baiduAppKey", ...). Everything runs on the UI thread; callbacks come from the event loop.
// Values are never logged.

// Reads the entries of `names`: from the keychain first, else `fallback(name)` (an older
// preference of that name). Values are trimmed; a missing one is "". `done` gets the values in
// the order of `names`. A keychain that does not answer promptly counts as missing, so an absent
// Secret Service never holds a caller up for long.
void readSecrets(const QStringList& names, std::function<QString(const QString&)> fallback,
                 std::function<void(const QStringList&)> done);

// Stores `value` under `name`, or removes the entry when `value` is empty. `done` gets "" on
// success, else a short reason to show (never the value).
void writeSecret(const QString& name, const QString& value,
                 std::function<void(const QString& error)> done);
