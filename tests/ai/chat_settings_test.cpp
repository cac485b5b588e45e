/*
 * Takes ChatSettings through a QSettings file in a temporary directory: bad stored values must
 * give the defaults, and a round trip must trim the address and leave out the key.
 */
#include "ai/chat_settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace {

TEST(ChatSettingsTest, StoredValuesOutOfRangeFallBackToTheDefaults) {
    QTemporaryDir dir;
    QSettings prefs(dir.filePath("prefs.ini"), QSettings::IniFormat);
    const QList<std::pair<QString, QVariant>> broken = {
        {"chatMaxTokens", -3},  {"chatMaxTokens", "many"}, {"chatTemperature", "hot"},
        {"chatTemperature", 9}, {"chatTemperature", -0.5},
    };
    for (const auto& [key, value] : broken) {
        // Leaves one bad value in the store at a time, so a failure points to that value.
        prefs.clear();
        prefs.setValue(key, value);
        EXPECT_EQ(ChatSettings::fromPreferences(prefs), ChatSettings()) << key.toStdString();
    }
}

TEST(ChatSettingsTest, TheKeyIsNeverWrittenWithTheOtherSettings) {
    QTemporaryDir dir;
    QSettings prefs(dir.filePath("prefs.ini"), QSettings::IniFormat);
    ChatSettings settings;
    settings.baseUrl = " https://chat.example/api/v1 ";
    settings.apiKey = "sk-never-stored";
    settings.maxTokens = 64;
    settings.temperature = 1.25;
    settings.toPreferences(prefs);
    EXPECT_FALSE(prefs.contains("chatApiKey"));
    // What comes back differs from what was saved in two fields: the address without its outer
    // spaces, and an empty key.
    ChatSettings expected = settings;
    expected.baseUrl = "https://chat.example/api/v1";
    expected.apiKey.clear();
    EXPECT_EQ(ChatSettings::fromPreferences(prefs), expected);
}

} // namespace
