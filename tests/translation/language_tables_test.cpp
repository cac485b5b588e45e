/*
 * Pins the tables that turn Chinese language names into each service's own codes, and the list of
 * services with their logos. The tests reach a table through tableOf(), which creates the service
 * on first use, and look names up with lookupLanguage(). No request is sent. A common set of names
 * is checked across ten services, then the size, ends and uniqueness of each table, then single
 * rows. The service list is compared with the same ten names to tell which entries are
 * implemented.
 */
#include "translation/controllers/translator_controller.h"
#include "translation/services/translation/translation_service.h"
#include "translation/utils/service_map.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// The position here is the column in CommonRow::codes. Inserting or moving a service means
// changing every row of kCommonRows, and the array size of 10, in step.
const QStringList kServices{"baidu",  "youdao", "volcengine", "niutrans", "caiyun",
                            "google", "bing",   "deeplFree",  "yandex",   "volcengineFree"};

const LanguageTable& tableOf(const QString& service) {
    // Keeps the created services alive until the program ends, because the function returns a
    // reference to a table obtained from one of them. The slot is null on first use and is filled
    // then, so later calls reuse the same object.
    static std::map<QString, std::shared_ptr<TranslationService>> services;
    auto& slot = services[service];
    if (!slot)
        slot = TranslatorController::createService(service, {});
    return slot->languages();
}

// Codes of the common names; nullptr: the name is not in that service's table.
struct CommonRow {
    const char* name;
    const char* codes[10]; // in the order of kServices
};

// An empty code differs from nullptr. For "自动" bing has a row whose code is empty, so the lookup
// succeeds with "", while niutrans has no such row and the lookup must find nothing.
const CommonRow kCommonRows[] = {
    {"自动", {"auto", "auto", "", nullptr, "auto", "auto", "", "auto", "", ""}},
    {"中文", {"zh", "zh-CHS", "zh", "zh", "zh", "zh-CN", "zh-Hans", "ZH", "zh", "zh"}},
    {"繁体中文",
     {"cht", "zh-CHT", "zh-Hant", "cht", nullptr, "zh-TW", "zh-Hant", nullptr, nullptr, "zh-Hant"}},
    {"英语", {"en", "en", "en", "en", "en", "en", "en", "EN", "en", "en"}},
    {"日语", {"jp", "ja", "ja", "ja", "ja", "ja", "ja", "JP", "ja", "ja"}},
    {"韩语", {"kor", "ko", "ko", "ko", nullptr, "ko", "ko", "KO", "ko", "ko"}},
    {"法语", {"fra", "fr", "fr", "fr", nullptr, "fr", "fr", "FR", "fr", "fr"}},
    {"德语", {"de", "de", "de", "de", nullptr, "de", "de", "DE", "de", "de"}},
    {"俄语", {"ru", "ru", "ru", "ru", nullptr, "ru", "ru", "RU", "ru", "ru"}},
    {"意大利语", {"it", "it", "it", "it", nullptr, "it", "it", "IT", "it", "it"}},
    {"葡萄牙语", {"pt", "pt", "pt", "pt", nullptr, "pt", "pt", "PT", "pt", "pt"}},
};

TEST(LanguageTablesTest, CommonNamesMapToEachServicesOwnCode) {
    for (const CommonRow& row : kCommonRows) {
        for (int i = 0; i < kServices.size(); ++i) {
            const auto code = lookupLanguage(tableOf(kServices[i]), QString::fromUtf8(row.name));
            const std::string where = kServices[i].toStdString() + " " + row.name;
            if (row.codes[i] == nullptr) {
                EXPECT_FALSE(code.has_value()) << where;
            } else {
                // Has to stop the test when the name is missing, since the next line dereferences
                // the result.
                ASSERT_TRUE(code.has_value()) << where;
                EXPECT_EQ(code->toStdString(), row.codes[i]) << where;
            }
        }
    }
}

TEST(LanguageTablesTest, TablesHaveTheirSizeUniqueKeysAndTheirFirstAndLastRows) {
    const struct {
        const char* service;
        size_t size;
        std::pair<const char*, const char*> first;
        std::pair<const char*, const char*> last;
    } cases[] = {
        {"caiyun", 4, {"自动", "auto"}, {"日语", "ja"}},
        {"yandex", 18, {"自动", ""}, {"印地语", "hi"}},
        {"google", 21, {"自动", "auto"}, {"高棉语", "km"}},
        {"bing", 23, {"自动", ""}, {"高棉语", "km"}},
        {"baidu", 29, {"自动", "auto"}, {"越南语", "vie"}},
        {"deeplFree", 30, {"自动", "auto"}, {"乌克兰语", "UK"}},
        {"youdao", 113, {"自动", "auto"}, {"南非祖鲁语", "zu"}},
        {"volcengine", 123, {"自动", ""}, {"沃洛夫语", "wo"}},
        {"volcengineFree", 123, {"自动", ""}, {"沃洛夫语", "wo"}},
        {"niutrans", 450, {"阿尔巴尼亚语", "sq"}, {"中古法语", "frm"}},
    };
    for (const auto& c : cases) {
        const LanguageTable& table = tableOf(c.service);
        ASSERT_EQ(table.size(), c.size) << c.service;
        // Equal names collapse in the set, so it ends up smaller than the table as soon as one
        // name occurs twice.
        QSet<QString> keys;
        for (const auto& [key, code] : table)
            keys.insert(key);
        EXPECT_EQ(size_t(keys.size()), c.size) << c.service << ": duplicate keys";
        EXPECT_EQ(table.front(), std::make_pair(QString::fromUtf8(c.first.first),
                                                QString::fromUtf8(c.first.second)));
        EXPECT_EQ(table.back(), std::make_pair(QString::fromUtf8(c.last.first),
                                               QString::fromUtf8(c.last.second)));
    }
}

TEST(LanguageTablesTest, CodesOfNoteInTheLongTables) {
    // Codes are pinned exactly as the tables hold them, letter case included: "BR" is upper case
    // and "zh-Hant-tw" ends in lower case. Tidying one up would fail here.
    const struct {
        const char* service;
        const char* name;
        const char* code;
    } cases[] = {
        {"youdao", "爪哇语", "jw"},
        {"youdao", "塞尔维亚语(西里尔文)", "sr-Cyrl"},
        {"youdao", "克雷塔罗奥托米语", "otq"},
        {"volcengine", "文言文", "lzh"},
        {"volcengine", "中文(台湾繁体)", "zh-Hant-tw"},
        {"volcengine", "卢欧语", "umb"},
        {"niutrans", "巴西葡萄牙语", "BR"},
        {"niutrans", "哈萨克语(西里尔)", "kk"},
        {"niutrans", "道本语", "toki"},
        {"niutrans", "藏语", "ti"},
        {"niutrans", "塞尔维亚", "sh"},
        {"niutrans", "菲律宾语", "fil"},
    };
    // The dash stands in for a missing name. It equals none of the expected codes, so the check
    // fails and shows what happened.
    for (const auto& c : cases)
        EXPECT_EQ(lookupLanguage(tableOf(c.service), QString::fromUtf8(c.name)).value_or("—"),
                  QString::fromUtf8(c.code))
            << c.service << " " << c.name;
}

TEST(ServiceMapTest, ThirteenServicesInDisplayOrderWithTheirBadges) {
    const ServiceEntries services = translationServiceMap();
    const ServiceEntries logos = translationServiceLogoMap();
    ASSERT_EQ(services.size(), 13);
    ASSERT_EQ(logos.size(), 13);
    EXPECT_EQ(services.front(), std::make_pair(QString("bing"), QString("Bing 翻译")));
    EXPECT_EQ(services.back(), std::make_pair(QString("zhipuai"), QString("智谱 AI")));
    // The two lists are matched by index, so they must keep the same order. An entry may be listed
    // without being implemented: "zhipuai" is the last one and is not in kServices, so
    // implements() has to deny it.
    for (int i = 0; i < services.size(); ++i) {
        EXPECT_EQ(logos[i].first, services[i].first);
        const QImage logo = translationServiceLogo(services[i].first, 32);
        EXPECT_EQ(logo.size(), QSize(32, 32)) << services[i].first.toStdString();
        const bool implemented = TranslatorController::implements(services[i].first);
        EXPECT_EQ(implemented, kServices.contains(services[i].first));
    }
    EXPECT_EQ(translationServiceLogo("volcengine", 16),
              translationServiceLogo("volcengineFree", 16));
    EXPECT_TRUE(translationServiceLogo("unknown", 16).isNull());
}

} // namespace
