#pragma once

#include "translation/utils/languages.h"

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

// The HTTP proxy the services' requests go through.
struct ProxySettings {
    bool enabled = false; // "useProxy"
    QString address;      // "proxyAddress", "host:port"

    bool operator==(const ProxySettings&) const = default;
};

// What the translation module runs with, as one value: read from the preferences at the program's
// edge and handed in, so that nothing inside the module reads the preferences itself. Each field
// names its key; a key absent from the preferences gives the default written here.
struct TranslationSettings {
    ProxySettings proxy;
    // "serviceHosts/<name>": endpoint name to the base URL that replaces its public host, as
    // stored.
    QHash<QString, QString> serviceHosts;
    // "enabledTranslationServices": the result cards in order.
    QStringList enabledServices{QStringLiteral("bing")};
    // "enabledLanguages": what the language menus list.
    QStringList enabledLanguages = defaultEnabledLanguages();
    // "fromLanguage", "toLanguage": the languages a new panel starts with.
    QString fromLanguage = kAutoLanguage;
    QString toLanguage = QStringLiteral("中文");
    // "fontFamily": a font file of that name in the font directory to register; "system": none.
    QString fontFamily = QStringLiteral("system");
    // "autoCopyTranslationsResult", "autoCopyTranslationsService"; no service means the first
    // card's.
    bool autoCopyResult = false;
    std::optional<QString> autoCopyService;
    // Credentials an older version left in the preferences under their names ("baiduAppKey"):
    // used when the keychain has none, and dropped once the keychain takes one.
    QHash<QString, QString> legacyCredentials;

    bool operator==(const TranslationSettings&) const = default;
};

TranslationSettings readTranslationSettings(const QSettings& store);
// Writes to `store` only the keys whose values differ between `before` and `after`, so that a
// key no change touched stays in the user's file exactly as it was.
void writeTranslationSettings(QSettings& store, const TranslationSettings& before,
                              const TranslationSettings& after);
