/*
 * Exercises the chat settings form from its fields to what is stored and sent: loading, saving,
 * refusing a bad address and testing the connection against a local HTTP server. Loading and the
 * buttons report through signals, so the helpers connect first and then wait for the signal before
 * fields or status are read. What was saved is checked in the preferences or by loading a second
 * section, never by trusting the fields just typed into. The fixture clears the preferences before
 * and after each test, because all of them share that store.
 */
#include "ai/chat_settings.h"
#include "ui/settings/chat_settings_section.h"
#include "utils/keychain.h"
#include "utils/preferences.h"

#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class ChatSettingsSectionTest : public ::testing::Test {
protected:
    void SetUp() override { openPreferences()->clear(); }
    void TearDown() override { openPreferences()->clear(); }

    // Works because `loaded` is emitted after the constructor has returned; the connection could
    // not catch it earlier. On a timeout the section is still returned, with the failure recorded.
    std::unique_ptr<ChatSettingsSection> loadedSection() {
        auto section = std::make_unique<ChatSettingsSection>();
        bool loaded = false;
        QObject::connect(section.get(), &ChatSettingsSection::loaded, [&] { loaded = true; });
        EXPECT_TRUE(waitUntil([&] { return loaded; }));
        return section;
    }
    // Connects before clicking, so a status shown during the click itself is caught as well.
    // Returns the label's text as it stands once the signal has come.
    QString waitForStatus(ChatSettingsSection& section, QPushButton* button) {
        bool shown = false;
        QObject::connect(&section, &ChatSettingsSection::statusShown, [&] { shown = true; });
        button->click();
        EXPECT_TRUE(waitUntil([&] { return shown; }));
        return section.statusLabel()->text();
    }
};

TEST_F(ChatSettingsSectionTest, ShowsTheDefaultsAndTheStoredValues) {
    auto section = loadedSection();
    // Compares the whole set with a default ChatSettings; the lines below also pin the actual
    // values, so a changed default is noticed.
    EXPECT_EQ(section->fieldValues(), ChatSettings());
    EXPECT_TRUE(section->baseUrlField()->text().isEmpty());
    EXPECT_EQ(section->modelField()->text(), "deepseek/deepseek-chat-v3-0324:free");
    EXPECT_EQ(section->maxTokensField()->value(), 1000);
    EXPECT_DOUBLE_EQ(section->temperatureField()->value(), 0.7);
    EXPECT_EQ(section->replyTimeoutField()->value(), 120);
    EXPECT_EQ(section->apiKeyField()->echoMode(), QLineEdit::Password);

    {
        // The inner scope lets go of this handle before the next section reads the preferences.
        auto prefs = openPreferences();
        prefs->setValue("chatBaseUrl", "https://chat.example/api/v1");
        prefs->setValue("chatModel", "m");
        prefs->setValue("chatMaxTokens", 50);
        prefs->setValue("chatTemperature", 1.5);
        prefs->setValue("chatReplyTimeout", 30);
        // A key found in the preferences must still reach its field, although saving never puts
        // one there.
        prefs->setValue("chatApiKey", "sk-old");
    }
    // A new section is needed, as the first one was filled before these values existed.
    section = loadedSection();
    ChatSettings expected;
    expected.baseUrl = "https://chat.example/api/v1";
    expected.model = "m";
    expected.maxTokens = 50;
    expected.temperature = 1.5;
    expected.replyTimeoutSeconds = 30;
    expected.apiKey = "sk-old";
    EXPECT_EQ(section->fieldValues(), expected);
}

TEST_F(ChatSettingsSectionTest, SavingNeverWritesTheKeyToThePreferencesFile) {
    auto section = loadedSection();
    // The blanks around the address are deliberate: the stored value is expected without them.
    section->baseUrlField()->setText(" https://chat.example/v1 ");
    section->modelField()->setText("other/model");
    section->maxTokensField()->setValue(200);
    section->temperatureField()->setValue(0.2);
    section->replyTimeoutField()->setValue(45);
    section->apiKeyField()->setText("sk-secret-value");
    const QString status = waitForStatus(*section, section->saveButton());
    // Either the keychain took the key, or the user is told that it did not, and that it is
    // used until the program ends.
    EXPECT_TRUE(status == "已保存" ||
                status == "API 密钥未保存：无法写入系统钥匙串；" + secretHeldInMemoryNotice())
        << status.toStdString();
    // Taken only where the keychain refused the key.
    if (status != "已保存") {
        // Opened again in the same run, the screen shows the key and says where it is.
        auto again = loadedSection();
        EXPECT_EQ(again->apiKeyField()->text(), "sk-secret-value");
        EXPECT_EQ(again->statusLabel()->text(),
                  "API 密钥不在系统钥匙串中：" + secretHeldInMemoryNotice());
    }

    auto prefs = openPreferences();
    // Brings the file on disk and this object into step, for the values and the raw read below.
    prefs->sync();
    EXPECT_EQ(prefs->value("chatBaseUrl").toString(), "https://chat.example/v1");
    EXPECT_EQ(prefs->value("chatModel").toString(), "other/model");
    EXPECT_EQ(prefs->value("chatMaxTokens").toInt(), 200);
    EXPECT_DOUBLE_EQ(prefs->value("chatTemperature").toDouble(), 0.2);
    EXPECT_EQ(prefs->value("chatReplyTimeout").toInt(), 45);
    // Searches the raw bytes, so the key would be found under whatever name it had been written.
    QFile file(prefs->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("sk-secret-value"));
    // Emptied and saved, the key is gone for this run as well.
    section->apiKeyField()->clear();
    // The status text does not matter here, only that saving is done before a new section loads.
    waitForStatus(*section, section->saveButton());
    EXPECT_TRUE(loadedSection()->apiKeyField()->text().isEmpty());
}

TEST_F(ChatSettingsSectionTest, AnInvalidAddressIsNotSaved) {
    auto section = loadedSection();
    // The first address has no scheme, the second a blank in its host.
    for (const QString& address :
         {QStringLiteral("chat.example/v1"), QStringLiteral("https://a b/v1")}) {
        section->baseUrlField()->setText(address);
        EXPECT_TRUE(waitForStatus(*section, section->saveButton()).startsWith("接口地址无效"));
        // The store was empty at the start, so even one accepted address would show here.
        EXPECT_FALSE(openPreferences()->contains("chatBaseUrl"));
    }
}

TEST_F(ChatSettingsSectionTest, TestConnectionAsksTheServiceWithTheFieldValues) {
    // Declared before the section, so the server is still there when the section is destroyed.
    TestHttpServer server;
    auto section = loadedSection();
    section->baseUrlField()->setText(server.baseUrl() + "/v1");
    // Typed but never saved, so its presence in the request header proves that the fields are used
    // and not the stored settings.
    section->apiKeyField()->setText("sk-typed");
    // A success shows the reply's content after the prefix; a failure shows the HTTP status and
    // then the message from the error body, here 401 and "No auth".
    const struct {
        CannedResponse response;
        QString status;
    } cases[] = {
        {CannedResponse::json(R"({"choices":[{"message":{"content":"你好！"}}]})"),
         "连接成功：你好！"},
        {CannedResponse::json(R"({"error":{"message":"No auth"}})", 401),
         "连接失败：HTTP 401：No auth"},
    };
    for (const auto& [response, expected] : cases) {
        // Forgets the previous round, so the single request expected below is the one this click
        // sent.
        server.clear();
        server.respond("/v1/chat/completions", response);
        EXPECT_EQ(waitForStatus(*section, section->testButton()), expected);
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().first().header("Authorization"), "Bearer sk-typed");
    }
    // Testing stores nothing.
    EXPECT_FALSE(openPreferences()->contains("chatBaseUrl"));
}

TEST_F(ChatSettingsSectionTest, FieldsCarryTheirAccessibleNames) {
    // No wait for loading: the names must be there as soon as the section is built.
    ChatSettingsSection section;
    const QList<std::pair<QWidget*, QString>> fields = {
        {section.baseUrlField(), "接口地址"}, {section.modelField(), "模型"},
        {section.apiKeyField(), "API 密钥"},  {section.maxTokensField(), "最大回复长度"},
        {section.temperatureField(), "温度"}, {section.replyTimeoutField(), "回复时限"},
        {section.testButton(), "测试连接"},
    };
    for (const auto& [field, name] : fields)
        EXPECT_EQ(field->accessibleName(), name);
}

} // namespace
