/*
 * Lists the names credentials are stored under and hands reads to the keychain helper, giving it a
 * lookup into the older plain copies to fall back on.
 */
#include "translation/utils/credentials.h"

#include "utils/keychain.h"

const QStringList& credentialNames() {
    static const QStringList names{
        QStringLiteral("baiduAppID"),
        QStringLiteral("baiduAppKey"),
        QStringLiteral("youdaoAppID"),
        QStringLiteral("youdaoAppKey"),
        QStringLiteral("volcengineAccessKeyID"),
        QStringLiteral("volcengineSecretAccessKey"),
        QStringLiteral("niutransApiKey"),
        QStringLiteral("caiyunToken"),
    };
    return names;
}

void readCredentials(const QStringList& names, const QHash<QString, QString>& legacyCopies,
                     std::function<void(const QStringList&)> done) {
    // The lookup owns a copy of the hash, so it stays valid after this call returns; a name
    // without a copy yields an empty string.
    readSecrets(
        names, [legacyCopies](const QString& name) { return legacyCopies.value(name); },
        std::move(done));
}
