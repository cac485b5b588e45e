#include "data/app_settings.h"
#include "utils/logger.h"
#include "utils/preferences.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <functional>

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        openPreferences()->clear();
        logger().setSink([this](LogLevel, const QString& block) { _log << block; });
    }
    void TearDown() override {
        logger().setSink({});
        openPreferences()->clear();
    }
    QByteArray fileBytes() const {
        QFile file(openPreferences()->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList _log;
};

struct Option {
    const char* key;
    QVariant stored;
    std::function<bool(const AppSettings&)> holds;
};

TEST_F(AppSettingsTest, AnEmptyStoreGivesTheScreensDefaults) {
    const AppSettings s = AppSettings::load();
    EXPECT_EQ(s, AppSettings());
    EXPECT_EQ(s.theme, "浅色");
    EXPECT_EQ(s.startupAction, "打开主页");
    EXPECT_EQ(s.readingMode, "单页");
    EXPECT_EQ(s.zoomLevel, 100);
    EXPECT_EQ(s.preloadPages, 3);
    EXPECT_EQ(s.annotationColor, QColor(0xFF, 0xA7, 0x26));
}

TEST_F(AppSettingsTest, EachOptionIsSavedAndReadBackOnItsOwn) {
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
        {"annotationColor", [](AppSettings& s) { s.annotationColor = QColor(0x78909C); }},
    };
    for (const auto& [key, change] : cases) {
        SCOPED_TRACE(key.toStdString());
        openPreferences()->clear();
        AppSettings changed;
        change(changed);
        ASSERT_EQ(changed.save(), std::nullopt);
        // A fresh reader of the file, as after a restart.
        QSettings file(openPreferences()->fileName(), QSettings::IniFormat);
        EXPECT_TRUE(file.contains("settings/" + key));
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
    EXPECT_EQ(prefs->value("settings/annotationColor").toString(), "#ffa726");
}

TEST_F(AppSettingsTest, ABadValueFallsBackForItsOptionOnlyAndTheFileStaysAsItWas) {
    const QList<Option> bad = {
        {"language", "klingon", [](auto& s) { return s.language == "中文"; }},
        {"theme", "solarized", [](auto& s) { return s.theme == "浅色"; }},
        {"theme", "深色", [](auto& s) { return s.theme == "浅色"; }},
        {"startupAction", "", [](auto& s) { return s.startupAction == "打开主页"; }},
        {"defaultReadingMode", "book", [](auto& s) { return s.readingMode == "单页"; }},
        {"defaultZoom", 5000, [](auto& s) { return s.zoomLevel == 100; }},
        {"defaultZoom", "abc", [](auto& s) { return s.zoomLevel == 100; }},
        {"defaultZoom", 40, [](auto& s) { return s.zoomLevel == 100; }},
        {"defaultZoom", 155, [](auto& s) { return s.zoomLevel == 100; }},
        {"pageTurnAnimation", "spin", [](auto& s) { return s.pageTurnAnimation == "滑动"; }},
        {"preloadPages", 4, [](auto& s) { return s.preloadPages == 3; }},
        {"preloadPages", -1, [](auto& s) { return s.preloadPages == 3; }},
        {"annotationColor", "#123456",
         [](auto& s) { return s.annotationColor == QColor(0xFFA726); }},
        {"annotationColor", "red-ish",
         [](auto& s) { return s.annotationColor == QColor(0xFFA726); }},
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
        good.annotationColor = QColor(0x42A5F5);
        ASSERT_EQ(good.save(), std::nullopt);
        openPreferences()->setValue(QStringLiteral("settings/") + c.key, c.stored);
        openPreferences()->sync();
        const QByteArray before = fileBytes();
        _log.clear();

        const AppSettings read = AppSettings::load();
        EXPECT_TRUE(c.holds(read));
        AppSettings expected = good;
        const QString key = c.key;
        // The bad option reads as its default; compare the rest field by field.
        if (key == "language")
            expected.language = read.language;
        if (key == "theme")
            expected.theme = read.theme;
        if (key == "startupAction")
            expected.startupAction = read.startupAction;
        if (key == "defaultReadingMode")
            expected.readingMode = read.readingMode;
        if (key == "defaultZoom")
            expected.zoomLevel = read.zoomLevel;
        if (key == "pageTurnAnimation")
            expected.pageTurnAnimation = read.pageTurnAnimation;
        if (key == "preloadPages")
            expected.preloadPages = read.preloadPages;
        if (key == "annotationColor")
            expected.annotationColor = read.annotationColor;
        EXPECT_EQ(read, expected);
        ASSERT_EQ(_log.size(), 1);
        EXPECT_TRUE(_log.first().contains(key));

        // Read again: not logged a second time, and the file is untouched.
        AppSettings::load();
        EXPECT_EQ(_log.size(), 1);
        EXPECT_EQ(fileBytes(), before);
    }
}

} // namespace
