/*
 * Supplies the language names the module works with: how a name is shown, which pair a translation
 * starts with, and the lists offered for choice. A language is identified by its Chinese name
 * throughout, and only shownLanguageName turns that name into the interface language, so stored
 * preferences and table lookups do not depend on the locale. The functions that read preferences
 * share one pattern: a missing store or a missing key gives a built-in default, while a stored
 * value is returned without being checked against the tables. The full list starts from the
 * defaults and is filled up from the tables of nine services.
 */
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

#include <QCoreApplication>

namespace {

// The names the interface translates, listed for lupdate: every language a service other than
// niutrans offers. Niutrans's long tail of rarer languages is shown by its Chinese name.
[[maybe_unused]] const char* const kTranslatedNames[] = {
    QT_TRANSLATE_NOOP("Languages", "中文"),
    QT_TRANSLATE_NOOP("Languages", "繁体中文"),
    QT_TRANSLATE_NOOP("Languages", "英语"),
    QT_TRANSLATE_NOOP("Languages", "日语"),
    QT_TRANSLATE_NOOP("Languages", "韩语"),
    QT_TRANSLATE_NOOP("Languages", "法语"),
    QT_TRANSLATE_NOOP("Languages", "西班牙语"),
    QT_TRANSLATE_NOOP("Languages", "俄语"),
    QT_TRANSLATE_NOOP("Languages", "德语"),
    QT_TRANSLATE_NOOP("Languages", "意大利语"),
    QT_TRANSLATE_NOOP("Languages", "土耳其语"),
    QT_TRANSLATE_NOOP("Languages", "葡萄牙语"),
    QT_TRANSLATE_NOOP("Languages", "越南语"),
    QT_TRANSLATE_NOOP("Languages", "印度尼西亚语"),
    QT_TRANSLATE_NOOP("Languages", "泰语"),
    QT_TRANSLATE_NOOP("Languages", "马来语"),
    QT_TRANSLATE_NOOP("Languages", "阿拉伯语"),
    QT_TRANSLATE_NOOP("Languages", "印地语"),
    QT_TRANSLATE_NOOP("Languages", "蒙古语"),
    QT_TRANSLATE_NOOP("Languages", "高棉语"),
    QT_TRANSLATE_NOOP("Languages", "粤语"),
    QT_TRANSLATE_NOOP("Languages", "印尼语"),
    QT_TRANSLATE_NOOP("Languages", "蒙古语(西里尔)"),
    QT_TRANSLATE_NOOP("Languages", "文言文"),
    QT_TRANSLATE_NOOP("Languages", "希腊语"),
    QT_TRANSLATE_NOOP("Languages", "荷兰语"),
    QT_TRANSLATE_NOOP("Languages", "波兰语"),
    QT_TRANSLATE_NOOP("Languages", "保加利亚语"),
    QT_TRANSLATE_NOOP("Languages", "爱沙尼亚语"),
    QT_TRANSLATE_NOOP("Languages", "丹麦语"),
    QT_TRANSLATE_NOOP("Languages", "芬兰语"),
    QT_TRANSLATE_NOOP("Languages", "捷克语"),
    QT_TRANSLATE_NOOP("Languages", "罗马尼亚语"),
    QT_TRANSLATE_NOOP("Languages", "斯洛文尼亚语"),
    QT_TRANSLATE_NOOP("Languages", "瑞典语"),
    QT_TRANSLATE_NOOP("Languages", "匈牙利语"),
    QT_TRANSLATE_NOOP("Languages", "立陶宛语"),
    QT_TRANSLATE_NOOP("Languages", "拉脱维亚语"),
    QT_TRANSLATE_NOOP("Languages", "挪威语"),
    QT_TRANSLATE_NOOP("Languages", "斯洛伐克语"),
    QT_TRANSLATE_NOOP("Languages", "乌克兰语"),
    QT_TRANSLATE_NOOP("Languages", "南非荷兰语"),
    QT_TRANSLATE_NOOP("Languages", "阿姆哈拉语"),
    QT_TRANSLATE_NOOP("Languages", "阿塞拜疆语"),
    QT_TRANSLATE_NOOP("Languages", "白俄罗斯语"),
    QT_TRANSLATE_NOOP("Languages", "孟加拉语"),
    QT_TRANSLATE_NOOP("Languages", "波斯尼亚语"),
    QT_TRANSLATE_NOOP("Languages", "加泰隆语"),
    QT_TRANSLATE_NOOP("Languages", "宿务语"),
    QT_TRANSLATE_NOOP("Languages", "科西嘉语"),
    QT_TRANSLATE_NOOP("Languages", "威尔士语"),
    QT_TRANSLATE_NOOP("Languages", "世界语"),
    QT_TRANSLATE_NOOP("Languages", "巴斯克语"),
    QT_TRANSLATE_NOOP("Languages", "波斯语"),
    QT_TRANSLATE_NOOP("Languages", "斐济语"),
    QT_TRANSLATE_NOOP("Languages", "弗里西语"),
    QT_TRANSLATE_NOOP("Languages", "爱尔兰语"),
    QT_TRANSLATE_NOOP("Languages", "苏格兰盖尔语"),
    QT_TRANSLATE_NOOP("Languages", "加利西亚语"),
    QT_TRANSLATE_NOOP("Languages", "古吉拉特语"),
    QT_TRANSLATE_NOOP("Languages", "豪萨语"),
    QT_TRANSLATE_NOOP("Languages", "夏威夷语"),
    QT_TRANSLATE_NOOP("Languages", "希伯来语"),
    QT_TRANSLATE_NOOP("Languages", "克罗地亚语"),
    QT_TRANSLATE_NOOP("Languages", "海地克里奥尔语"),
    QT_TRANSLATE_NOOP("Languages", "亚美尼亚语"),
    QT_TRANSLATE_NOOP("Languages", "伊博语"),
    QT_TRANSLATE_NOOP("Languages", "冰岛语"),
    QT_TRANSLATE_NOOP("Languages", "爪哇语"),
    QT_TRANSLATE_NOOP("Languages", "格鲁吉亚语"),
    QT_TRANSLATE_NOOP("Languages", "哈萨克语"),
    QT_TRANSLATE_NOOP("Languages", "卡纳达语"),
    QT_TRANSLATE_NOOP("Languages", "库尔德语"),
    QT_TRANSLATE_NOOP("Languages", "柯尔克孜语"),
    QT_TRANSLATE_NOOP("Languages", "拉丁语"),
    QT_TRANSLATE_NOOP("Languages", "卢森堡语"),
    QT_TRANSLATE_NOOP("Languages", "老挝语"),
    QT_TRANSLATE_NOOP("Languages", "马尔加什语"),
    QT_TRANSLATE_NOOP("Languages", "毛利语"),
    QT_TRANSLATE_NOOP("Languages", "马其顿语"),
    QT_TRANSLATE_NOOP("Languages", "马拉雅拉姆语"),
    QT_TRANSLATE_NOOP("Languages", "马拉地语"),
    QT_TRANSLATE_NOOP("Languages", "马耳他语"),
    QT_TRANSLATE_NOOP("Languages", "白苗语"),
    QT_TRANSLATE_NOOP("Languages", "缅甸语"),
    QT_TRANSLATE_NOOP("Languages", "尼泊尔语"),
    QT_TRANSLATE_NOOP("Languages", "齐切瓦语"),
    QT_TRANSLATE_NOOP("Languages", "克雷塔罗奥托米语"),
    QT_TRANSLATE_NOOP("Languages", "旁遮普语"),
    QT_TRANSLATE_NOOP("Languages", "普什图语"),
    QT_TRANSLATE_NOOP("Languages", "信德语"),
    QT_TRANSLATE_NOOP("Languages", "僧伽罗语"),
    QT_TRANSLATE_NOOP("Languages", "萨摩亚语"),
    QT_TRANSLATE_NOOP("Languages", "修纳语"),
    QT_TRANSLATE_NOOP("Languages", "索马里语"),
    QT_TRANSLATE_NOOP("Languages", "阿尔巴尼亚语"),
    QT_TRANSLATE_NOOP("Languages", "塞尔维亚语(西里尔文)"),
    QT_TRANSLATE_NOOP("Languages", "塞尔维亚语(拉丁文)"),
    QT_TRANSLATE_NOOP("Languages", "塞索托语"),
    QT_TRANSLATE_NOOP("Languages", "巽他语"),
    QT_TRANSLATE_NOOP("Languages", "斯瓦希里语"),
    QT_TRANSLATE_NOOP("Languages", "泰米尔语"),
    QT_TRANSLATE_NOOP("Languages", "泰卢固语"),
    QT_TRANSLATE_NOOP("Languages", "塔吉克语"),
    QT_TRANSLATE_NOOP("Languages", "菲律宾语"),
    QT_TRANSLATE_NOOP("Languages", "克林贡语"),
    QT_TRANSLATE_NOOP("Languages", "汤加语"),
    QT_TRANSLATE_NOOP("Languages", "塔希提语"),
    QT_TRANSLATE_NOOP("Languages", "乌尔都语"),
    QT_TRANSLATE_NOOP("Languages", "乌兹别克语"),
    QT_TRANSLATE_NOOP("Languages", "南非科萨语"),
    QT_TRANSLATE_NOOP("Languages", "意第绪语"),
    QT_TRANSLATE_NOOP("Languages", "约鲁巴语"),
    QT_TRANSLATE_NOOP("Languages", "尤卡坦玛雅语"),
    QT_TRANSLATE_NOOP("Languages", "南非祖鲁语"),
    QT_TRANSLATE_NOOP("Languages", "中文(香港繁体)"),
    QT_TRANSLATE_NOOP("Languages", "中文(台湾繁体)"),
    QT_TRANSLATE_NOOP("Languages", "札那语"),
    QT_TRANSLATE_NOOP("Languages", "伊努克提图特语"),
    QT_TRANSLATE_NOOP("Languages", "希里莫图语"),
    QT_TRANSLATE_NOOP("Languages", "现代希腊语"),
    QT_TRANSLATE_NOOP("Languages", "土库曼语"),
    QT_TRANSLATE_NOOP("Languages", "提格里尼亚语"),
    QT_TRANSLATE_NOOP("Languages", "他加禄语"),
    QT_TRANSLATE_NOOP("Languages", "史瓦帝语"),
    QT_TRANSLATE_NOOP("Languages", "桑戈语"),
    QT_TRANSLATE_NOOP("Languages", "契维语"),
    QT_TRANSLATE_NOOP("Languages", "奇楚瓦语"),
    QT_TRANSLATE_NOOP("Languages", "挪威布克莫尔语"),
    QT_TRANSLATE_NOOP("Languages", "南恩德贝勒语"),
    QT_TRANSLATE_NOOP("Languages", "马绍尔语"),
    QT_TRANSLATE_NOOP("Languages", "马拉亚拉姆语"),
    QT_TRANSLATE_NOOP("Languages", "马拉提语"),
    QT_TRANSLATE_NOOP("Languages", "卢巴卡丹加语"),
    QT_TRANSLATE_NOOP("Languages", "宽亚玛语"),
    QT_TRANSLATE_NOOP("Languages", "坎纳达语"),
    QT_TRANSLATE_NOOP("Languages", "基库尤语"),
    QT_TRANSLATE_NOOP("Languages", "格陵兰语"),
    QT_TRANSLATE_NOOP("Languages", "干达语"),
    QT_TRANSLATE_NOOP("Languages", "刚果语"),
    QT_TRANSLATE_NOOP("Languages", "恩敦加语"),
    QT_TRANSLATE_NOOP("Languages", "鞑靼语"),
    QT_TRANSLATE_NOOP("Languages", "聪加语"),
    QT_TRANSLATE_NOOP("Languages", "楚瓦什语"),
    QT_TRANSLATE_NOOP("Languages", "比斯拉玛语"),
    QT_TRANSLATE_NOOP("Languages", "北恩德贝勒语"),
    QT_TRANSLATE_NOOP("Languages", "巴什基尔语"),
    QT_TRANSLATE_NOOP("Languages", "阿非利堪斯语"),
    QT_TRANSLATE_NOOP("Languages", "阿布哈兹语"),
    QT_TRANSLATE_NOOP("Languages", "奥塞梯语"),
    QT_TRANSLATE_NOOP("Languages", "埃维语"),
    QT_TRANSLATE_NOOP("Languages", "艾马拉语"),
    QT_TRANSLATE_NOOP("Languages", "中库尔德语"),
    QT_TRANSLATE_NOOP("Languages", "北库尔德语"),
    QT_TRANSLATE_NOOP("Languages", "林加拉语"),
    QT_TRANSLATE_NOOP("Languages", "北索托语"),
    QT_TRANSLATE_NOOP("Languages", "奥洛莫语"),
    QT_TRANSLATE_NOOP("Languages", "绍纳语"),
    QT_TRANSLATE_NOOP("Languages", "塞尔维亚语"),
    QT_TRANSLATE_NOOP("Languages", "科萨语"),
    QT_TRANSLATE_NOOP("Languages", "祖鲁语"),
    QT_TRANSLATE_NOOP("Languages", "尼日利亚富拉语"),
    QT_TRANSLATE_NOOP("Languages", "坎巴语"),
    QT_TRANSLATE_NOOP("Languages", "肯尼亚语"),
    QT_TRANSLATE_NOOP("Languages", "基尼阿万达语"),
    QT_TRANSLATE_NOOP("Languages", "卢欧语"),
    QT_TRANSLATE_NOOP("Languages", "沃洛夫语"),
};

// Reads one text preference. The fallback stands in only when there is no preference store or the
// key is absent; a key that is present wins whatever it holds, so a caller can get back a text
// that names no known language.
QString preferredText(const char* key, const QString& fallback) {
    // The null test has to come first: the short circuit keeps contains() from being called
    // through a null pointer. The key is read as Latin-1, so it must be plain ASCII to match the
    // stored one.
    if (!prefs() || !prefs()->contains(QLatin1String(key)))
        return fallback;
    // A value that QVariant cannot turn into a string, such as a list of several strings, comes
    // back as an empty string here and not as the fallback.
    return prefs()->value(QLatin1String(key)).toString();
}

} // namespace

// Looks the name up at run time in the "Languages" context, the same one the table above uses for
// lupdate; with another context on either side the lookup would miss. A name without a translation
// comes back unchanged, so rarer names still show in Chinese. The result is for display only: a
// translated name put into the preferences or compared with a table key would match nothing once
// the interface uses another language.
QString shownLanguageName(const QString& name) {
    // translate() takes a UTF-8 C string. The byte array from toUtf8() is a temporary that lives
    // until the end of this full expression, long enough for the call; its pointer must not be
    // stored for later.
    return QCoreApplication::translate("Languages", name.toUtf8().constData());
}

// The source language may be kAutoLanguage, which is a marker for detection and not a language of
// its own; this is why allLanguageNames() filters it out and a menu of source languages has to add
// it separately.
QString initTranslationFrom() {
    return preferredText("fromLanguage", kAutoLanguage);
}

// Works as initTranslationFrom() does, but the default is a real language, because text can only
// be translated into a definite one. A stored target is not compared with the source, so both can
// name the same language.
QString initTranslationTo() {
    return preferredText("toLanguage", QStringLiteral("中文"));
}

// The order counts, since allLanguageNames() begins with this list as it stands. The spelling
// counts too: names are matched as exact strings, so an entry written differently from the
// services' tables would be listed there twice, once in each spelling, and a lookup by this one
// would miss. TranslationSettings also takes its initial enabledLanguages from here.
QStringList defaultEnabledLanguages() {
    return {QStringLiteral("中文"),    QStringLiteral("英语"),     QStringLiteral("日语"),
            QStringLiteral("韩语"),    QStringLiteral("法语"),     QStringLiteral("德语"),
            QStringLiteral("俄语"),    QStringLiteral("意大利语"), QStringLiteral("葡萄牙语"),
            QStringLiteral("繁体中文")};
}

// Returns the user's choice in its stored order. A stored list wins even when it is empty, so
// someone who switched off every language gets an empty list and not the ten defaults.
QStringList enabledLanguages() {
    // The same guard as in preferredText(), repeated because that helper can only return a single
    // text.
    if (!prefs() || !prefs()->contains(QStringLiteral("enabledLanguages")))
        return defaultEnabledLanguages();
    // A list with one entry can come back from a settings file as a plain string; toStringList()
    // turns that into a list of one again.
    return prefs()->value(QStringLiteral("enabledLanguages")).toStringList();
}

// Builds the union of all names in the order they are first met. Names are compared as exact
// strings, so "印度尼西亚语" and "印尼语" count as two entries although both mean Indonesian. The list is
// put together afresh on each call, and each name is searched for linearly, so a caller that needs
// it often should keep the result.
QStringList allLanguageNames() {
    // Starting with the defaults fixes their place at the top and lets the contains() test below
    // skip them when a service lists them too: "英语" is already present, so a table that has it
    // adds nothing.
    QStringList names = defaultEnabledLanguages();
    // The order of the tables decides where the remaining names land. Niutrans comes last, so its
    // many rarer languages follow those of the other services. Taking addresses avoids copying the
    // tables and relies on languageTable() returning a reference. The service's own code for a
    // language plays no part here.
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
