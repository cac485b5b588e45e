#include "translation/utils/credentials.h"

#include "translation/global.h"
#include "utils/keychain.h"

void readCredentials(const QStringList& names, std::function<void(const QStringList&)> done) {
    readSecrets(
        names,
        [](const QString& name) { return prefs() ? prefs()->value(name).toString() : QString(); },
        std::move(done));
}
