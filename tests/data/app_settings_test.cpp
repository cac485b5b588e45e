/*
 * Drives AppSettings against a preferences store that the fixture can clear between cases. The
 * tests change fields, call save(), and then either read the store key by key to see what was
 * written or load it again and compare whole objects. On the screen side the values are display
 * texts, while the store holds short identifiers, so the tests look at both ends of that mapping.
 * The last test overwrites one saved key with a bad value and follows it through load(), the log
 * and the bytes of the file.
 */
#include "data/app_settings.h"
#include "utils/logger.h"
#include "utils/preferences.h"

#include "support/preferences_test.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <functional>

namespace {

class AppSettingsTest : public PreferencesTest {
protected:
    // Reads the raw bytes instead of the values, so a rewrite shows even if it stores the same
    // settings in another form. A file that cannot be opened gives an empty array.
    QByteArray fileBytes() const {
        QFile file(openPreferences()->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// One bad value for one key. The key is given without its "settings/" prefix, which the test adds
// when it writes to the store.
struct Option {
    const char* key;
    // A QVariant lets one table mix numbers and text: 5000 and "abc" both go under defaultZoom.
    QVariant stored;
    // Puts the option back to its default.
    std::function<void(AppSettings&)> reset;
};

TEST_F(AppSettingsTest, AnEmptyStoreGivesTheScreensDefaults) {
    const AppSettings s = AppSettings::load();
    EXPECT_EQ(s, AppSettings());
    // The comparison above could still hold if a default were changed inside AppSettings, so the
    // literals pin the values themselves.
    EXPECT_EQ(s.theme, "浅色");
    EXPECT_EQ(s.startupAction, "打开主页");
    EXPECT_EQ(s.readingMode, "单页");
    EXPECT_EQ(s.zoomLevel, 100);
    EXPECT_EQ(s.preloadPages, 3);
    EXPECT_EQ(s.pageCacheMiB, 128);
    EXPECT_EQ(s.annotationColor, QColor(0xFF, 0xA7, 0x26));
}

TEST_F(AppSettingsTest, EachOptionIsSavedAndReadBackOnItsOwn) {
    // Pairs a store key with a change that moves its option away from the default; a default value
    // here would not show that it was read back. Key and field names can differ: readingMode is
    // stored as defaultReadingMode and zoomLevel as defaultZoom.
    const QList<std::pair<QString, std::function<void(AppSettings&)>>> cases = {
        {"language", [](AppSettings& s) { s.language = "English"; }},
        {"theme", [](AppSettings& s) { s.theme = "深色"; }},
        {"startupAction", [](AppSettings& s) { s.startupAction = "打开最后阅读的文档"; }},
        {"startupAction", [](AppSettings& s) { s.startupAction = "显示打开文件对话框"; }},
        {"defaultReadingMode", [](AppSettings& s) { s.readingMode = "连续"; }},
        {"defaultReadingMode", [](AppSettings& s) { s.readingMode = "双页"; }},
        {"defaultZoom", [](AppSettings& s) { s.zoomLevel = 50; }},
        {"defaultZoom", [](AppSettings& s) { s.zoomLevel = 200; }},
        {"pageTurnAnimation", [](AppSettings& s) { s.pageTurnAnimation = "淡入淡出"; }},
        {"pageTurnAnimation", [](AppSettings& s) { s.pageTurnAnimation = "无动画"; }},
        {"preloadPages", [](AppSettings& s) { s.preloadPages = 5; }},
        {"pageCacheMiB", [](AppSettings& s) { s.pageCacheMiB = 64; }},
        {"pageCacheMiB", [](AppSettings& s) { s.pageCacheMiB = 512; }},
        {"annotationColor", [](AppSettings& s) { s.annotationColor = QColor(0x78909C); }},
        {"pageColours", [](AppSettings& s) { s.pageColours = "夜间"; }},
        {"pageColours", [](AppSettings& s) { s.pageColours = "护眼"; }},
        {"pageColours", [](AppSettings& s) { s.pageColours = "自定义"; }},
        {"customPaper", [](AppSettings& s) { s.customPaper = QColor(0x10, 0x20, 0x30); }},
        {"customInk", [](AppSettings& s) { s.customInk = QColor(0xFE, 0xDC, 0xBA); }},
    };
    for (const auto& [key, change] : cases) {
        SCOPED_TRACE(key.toStdString());
        // Without this, a key left by the case before could satisfy the contains() check below.
        openPreferences()->clear();
        AppSettings changed;
        change(changed);
        // save() returns an empty optional when it succeeds.
        ASSERT_EQ(changed.save(), std::nullopt);
        // A fresh reader of the file, as after a restart.
        QSettings file(openPreferences()->fileName(), QSettings::IniFormat);
        EXPECT_TRUE(file.contains("settings/" + key));
        // Comparing the whole object shows two things: the changed option came back, and the
        // others still read as defaults.
        EXPECT_EQ(AppSettings::fromPreferences(file), changed);
    }
}

TEST_F(AppSettingsTest, StoredValuesAreIdentifiersNotScreenTexts) {
    AppSettings s;
    s.theme = "深色";
    s.startupAction = "打开最后阅读的文档";
    ASSERT_EQ(s.save(), std::nullopt);
    auto prefs = openPreferences();
    EXPECT_EQ(prefs->value("settings/theme").toString(), "dark");
    EXPECT_EQ(prefs->value("settings/startupAction").toString(), "lastDocument");
    // This option and the next were not touched above, so save() writes defaults too. The colour
    // QColor(0xFF, 0xA7, 0x26) is stored as lower-case #rrggbb.
    EXPECT_EQ(prefs->value("settings/annotationColor").toString(), "#ffa726");
    EXPECT_EQ(prefs->value("settings/pageColours").toString(), "original");
}

// Each choice draws in its own colours; the chosen two land on paper and ink.
TEST_F(AppSettingsTest, PageColourChoicesGiveTheirColours) {
    AppSettings s;
    EXPECT_FALSE(s.pageColoursToDraw().recolour);
    s.pageColours = "夜间";
    EXPECT_EQ(s.pageColoursToDraw(), PdfPageColours::night());
    s.pageColours = "护眼";
    EXPECT_EQ(s.pageColoursToDraw(), PdfPageColours::sepia());
    s.pageColours = "自定义";
    s.customPaper = QColor(0x10, 0x20, 0x30);
    s.customInk = QColor(0xF0, 0xE0, 0xD0);
    // Paper goes first and ink second, as opaque ARGB: QColor(0x10, 0x20, 0x30) becomes
    // 0xFF102030.
    EXPECT_EQ(s.pageColoursToDraw(), PdfPageColours::mapped(0xFF102030, 0xFFF0E0D0));
    EXPECT_EQ(AppSettings::pageColourChoices(), QStringList({"原色", "夜间", "护眼", "自定义"}));
    // The reader's button and key go round the choices.
    QString choice = "原色";
    QStringList round;
    // Each answer is the next question, so four steps from the first choice pass the other three
    // and wrap round to where they began.
    for (int i = 0; i < 4; ++i)
        round << (choice = AppSettings::pageColoursAfter(choice));
    EXPECT_EQ(round, QStringList({"夜间", "护眼", "自定义", "原色"}));
}

TEST_F(AppSettingsTest, ABadValueFallsBackForItsOptionOnlyAndTheFileStaysAsItWas) {
    // The reset lambdas capture this object by reference, so it has to outlive the table that
    // holds them.
    const AppSettings d;
    const auto language = [&](AppSettings& s) { s.language = d.language; };
    const auto theme = [&](AppSettings& s) { s.theme = d.theme; };
    const auto startup = [&](AppSettings& s) { s.startupAction = d.startupAction; };
    const auto mode = [&](AppSettings& s) { s.readingMode = d.readingMode; };
    const auto zoom = [&](AppSettings& s) { s.zoomLevel = d.zoomLevel; };
    const auto animation = [&](AppSettings& s) { s.pageTurnAnimation = d.pageTurnAnimation; };
    const auto preload = [&](AppSettings& s) { s.preloadPages = d.preloadPages; };
    const auto cache = [&](AppSettings& s) { s.pageCacheMiB = d.pageCacheMiB; };
    const auto color = [&](AppSettings& s) { s.annotationColor = d.annotationColor; };
    const auto colours = [&](AppSettings& s) { s.pageColours = d.pageColours; };
    const auto paper = [&](AppSettings& s) { s.customPaper = d.customPaper; };
    // The rows fail in different ways. "深色" is the screen text where an identifier belongs. 155 is
    // a number of ordinary size but not an offered zoom level, and 4 is refused for preloadPages
    // although 3 and 5 are accepted. "#123456" is a well-formed colour that annotationColor still
    // refuses, while customPaper takes free colours but not the translucent "#80ff0000".
    const QList<Option> bad = {
        {"language", "klingon", language},
        {"theme", "solarized", theme},
        {"theme", "深色", theme},
        {"startupAction", "", startup},
        {"defaultReadingMode", "book", mode},
        {"defaultZoom", 5000, zoom},
        {"defaultZoom", "abc", zoom},
        {"defaultZoom", 40, zoom},
        {"defaultZoom", 155, zoom},
        {"pageTurnAnimation", "spin", animation},
        {"preloadPages", 4, preload},
        {"preloadPages", -1, preload},
        {"pageCacheMiB", 100, cache},
        {"pageCacheMiB", "lots", cache},
        {"pageCacheMiB", 1024, cache},
        {"annotationColor", "#123456", color},
        {"annotationColor", "red-ish", color},
        {"pageColours", "夜间", colours},
        {"pageColours", "inverted", colours},
        {"customPaper", "paper", paper},
        {"customPaper", "#80ff0000", paper},
    };
    for (const Option& c : bad) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        openPreferences()->clear();
        // Every other option holds a good non-default value, which must survive.
        AppSettings good;
        good.language = "English";
        good.theme = "深色";
        good.startupAction = "显示打开文件对话框";
        good.readingMode = "连续";
        good.zoomLevel = 150;
        good.pageTurnAnimation = "无动画";
        good.preloadPages = 1;
        good.pageCacheMiB = 256;
        good.annotationColor = QColor(0x42A5F5);
        good.pageColours = "自定义";
        good.customPaper = QColor(0x33, 0x22, 0x11);
        ASSERT_EQ(good.save(), std::nullopt);
        // Written straight to the store after save(), so it replaces the good value of this one
        // key and leaves the rest as saved.
        openPreferences()->setValue(QStringLiteral("settings/") + c.key, c.stored);
        // QSettings may hold changes in memory; the bytes taken next must already include the bad
        // value.
        openPreferences()->sync();
        const QByteArray before = fileBytes();
        // Entries from earlier cases must not count towards the single one expected below.
        _log.clear();

        const AppSettings read = AppSettings::load();
        AppSettings expected = good;
        // For defaultZoom = 155 the expected object has zoom 100 again, but keeps the theme "深色",
        // the cache of 256 and the other saved values.
        c.reset(expected);
        EXPECT_EQ(read, expected);
        ASSERT_EQ(_log.size(), 1);
        EXPECT_TRUE(_log.first().contains(c.key));

        // Read again: not logged a second time, and the file is untouched.
        AppSettings::load();
        EXPECT_EQ(_log.size(), 1);
        EXPECT_EQ(fileBytes(), before);
    }
}

} // namespace
