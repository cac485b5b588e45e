/*
 * Loads a TranslationSettings value from a QSettings store and saves the difference between two
 * such values. Reading and writing share the key constants below, so the two directions stay in
 * step. A change is made by altering a copy of what was read and handing both values to the
 * writer. A new field needs a line in each function.
 */
#include "translation/utils/translation_settings.h"

#include "translation/utils/credentials.h"

namespace {

// These strings are the key names in users' existing files; changing one makes the value stored
// under it unreachable.
const QString kUseProxy = QStringLiteral("useProxy");
const QString kProxyAddress = QStringLiteral("proxyAddress");
const QString kServiceHosts = QStringLiteral("serviceHosts");
const QString kEnabledServices = QStringLiteral("enabledTranslationServices");
const QString kEnabledLanguages = QStringLiteral("enabledLanguages");
const QString kFromLanguage = QStringLiteral("fromLanguage");
const QString kToLanguage = QStringLiteral("toLanguage");
const QString kFontFamily = QStringLiteral("fontFamily");
const QString kAutoCopy = QStringLiteral("autoCopyTranslationsResult");
const QString kAutoCopyService = QStringLiteral("autoCopyTranslationsService");

// The slash is the group separator of QSettings: "bing" becomes "serviceHosts/bing". The reader
// undoes this by dropping the first 13 characters, the prefix of 12 and the slash.
QString hostKey(const QString& name) {
    return kServiceHosts + QLatin1Char('/') + name;
}

// Keys of `before` and `after` whose values differ: written or, when gone from `after`, removed.
void writeHash(QSettings& store, const QHash<QString, QString>& before,
               const QHash<QString, QString>& after, QString (*key)(const QString&)) {
    // With {a:1, b:2} before and {b:3, c:4} after, this loop removes a, and the next one writes b
    // and c.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            store.remove(key(it.key()));
    // The contains() test is needed because value() gives an empty string for a missing key, which
    // would make a new entry with an empty value look unchanged.
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            store.setValue(key(it.key()), it.value());
}

// Credentials lie at the top level of the store under their own names, so writeHash() gets a key
// function that adds no prefix.
QString sameKey(const QString& name) {
    return name;
}

// Compares the two values, not the store, so a default that was never changed is not written out.
template <typename T>
void writeIfChanged(QSettings& store, const QString& key, const T& before, const T& after) {
    if (before != after)
        store.setValue(key, after);
}

} // namespace

// Each field's initial value is passed as the default for its key, which keeps the defaults in one
// place, the struct.
TranslationSettings readTranslationSettings(const QSettings& store) {
    TranslationSettings settings;
    settings.proxy.enabled = store.value(kUseProxy, settings.proxy.enabled).toBool();
    settings.proxy.address = store.value(kProxyAddress).toString();
    // QSettings has no const way into a group; the full keys name the hosts.
    for (const QString& key : store.allKeys())
        if (key.startsWith(kServiceHosts + QLatin1Char('/')))
            settings.serviceHosts.insert(key.mid(kServiceHosts.size() + 1),
                                         store.value(key).toString());
    settings.enabledServices =
        store.value(kEnabledServices, settings.enabledServices).toStringList();
    settings.enabledLanguages =
        store.value(kEnabledLanguages, settings.enabledLanguages).toStringList();
    settings.fromLanguage = store.value(kFromLanguage, settings.fromLanguage).toString();
    settings.toLanguage = store.value(kToLanguage, settings.toLanguage).toString();
    settings.fontFamily = store.value(kFontFamily, settings.fontFamily).toString();
    settings.autoCopyResult = store.value(kAutoCopy, settings.autoCopyResult).toBool();
    // Without this test an absent key would become an empty string, and "no service chosen" could
    // no longer be told apart.
    if (store.contains(kAutoCopyService))
        settings.autoCopyService = store.value(kAutoCopyService).toString();
    // Only credentials that are present go into the hash, so an entry means that the store has the
    // key.
    for (const QString& name : credentialNames())
        if (store.contains(name))
            settings.legacyCredentials.insert(name, store.value(name).toString());
    return settings;
}

// `before` should be what was last read from or written to `store`; a wrong one makes real changes
// look like none.
void writeTranslationSettings(QSettings& store, const TranslationSettings& before,
                              const TranslationSettings& after) {
    writeIfChanged(store, kUseProxy, before.proxy.enabled, after.proxy.enabled);
    writeIfChanged(store, kProxyAddress, before.proxy.address, after.proxy.address);
    writeHash(store, before.serviceHosts, after.serviceHosts, hostKey);
    writeIfChanged(store, kEnabledServices, before.enabledServices, after.enabledServices);
    writeIfChanged(store, kEnabledLanguages, before.enabledLanguages, after.enabledLanguages);
    writeIfChanged(store, kFromLanguage, before.fromLanguage, after.fromLanguage);
    writeIfChanged(store, kToLanguage, before.toLanguage, after.toLanguage);
    writeIfChanged(store, kFontFamily, before.fontFamily, after.fontFamily);
    writeIfChanged(store, kAutoCopy, before.autoCopyResult, after.autoCopyResult);
    // An empty optional has no stored form, so it is expressed by removing the key, which the
    // reader turns back into an empty optional.
    if (before.autoCopyService != after.autoCopyService) {
        if (after.autoCopyService)
            store.setValue(kAutoCopyService, *after.autoCopyService);
        else
            store.remove(kAutoCopyService);
    }
    writeHash(store, before.legacyCredentials, after.legacyCredentials, sameKey);
}
