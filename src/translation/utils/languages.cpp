#include "translation/utils/languages.h"

#include "translation/global.h"
#include "translation/services/translation/baidu.h"
#include "translation/services/translation/bing.h"
#include "translation/services/translation/caiyun.h"
#include "translation/services/translation/deepl_free.h"
#include "translation/services/translation/google.h"
#include "translation/services/translation/niutrans.h"
#include "translation/services/translation/volcengine.h"
#include "translation/services/translation/yandex.h"
#include "translation/services/translation/youdao.h"

namespace {

QString preferredText(const char* key, const QString& fallback) {
    if (!prefs() || !prefs()->contains(QLatin1String(key)))
        return fallback;
    return prefs()->value(QLatin1String(key)).toString();
}

} // namespace

QString initTranslationFrom() {
    return preferredText("fromLanguage", kAutoLanguage);
}

QString initTranslationTo() {
    return preferredText("toLanguage", QStringLiteral("中文"));
}

QStringList defaultEnabledLanguages() {
    return {QStringLiteral("中文"),    QStringLiteral("英语"),     QStringLiteral("日语"),
            QStringLiteral("韩语"),    QStringLiteral("法语"),     QStringLiteral("德语"),
            QStringLiteral("俄语"),    QStringLiteral("意大利语"), QStringLiteral("葡萄牙语"),
            QStringLiteral("繁体中文")};
}

QStringList enabledLanguages() {
    if (!prefs() || !prefs()->contains(QStringLiteral("enabledLanguages")))
        return defaultEnabledLanguages();
    return prefs()->value(QStringLiteral("enabledLanguages")).toStringList();
}

QStringList allLanguageNames() {
    QStringList names = defaultEnabledLanguages();
    for (const LanguageTable* table :
         {&GoogleTranslation::languageTable(), &BingTranslation::languageTable(),
          &BaiduTranslation::languageTable(), &DeeplFreeTranslation::languageTable(),
          &YandexTranslation::languageTable(), &CaiyunTranslation::languageTable(),
          &YoudaoTranslation::languageTable(), &VolcengineTranslation::languageTable(),
          &NiutransTranslation::languageTable()})
        for (const auto& [name, code] : *table)
            if (name != kAutoLanguage && !names.contains(name))
                names << name;
    return names;
}
