#include "translation/utils/credentials.h"

#include "translation/global.h"
#include "utils/keychain.h"

void readCredentials(const QStringList& names, std::function<void(const QStringList&)> done) {
    readSecrets(
        names,
        [](const QString& name) { return prefs() ? prefs()->value(name).toString() : QString(); },
        std::move(done));
}

void writeCredential(const QString& name, const QString& value,
                     std::function<void(const QString& error)> done) {
    writeSecret(name, value, [name, done = std::move(done)](const QString& error) {
        // Once the keychain holds it, a plain copy from an older version goes.
        if (error.isEmpty() && prefs())
            prefs()->remove(name);
        done(error);
    });
}
