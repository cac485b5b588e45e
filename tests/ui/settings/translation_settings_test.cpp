/*
 * Drives the translation settings section through its own widgets and checks what comes out in the
 * preferences, the enabled services and the requests sent to a local test server. Tests store any
 * starting preference first, then call open() to build and show a section, look widgets up by
 * accessible name with find(), change them and read the result back. Key fields are reached
 * through credentialField(), which waits until they can be used. The parameterised cases press one
 * service's test button against canned replies, and the last test builds the whole settings screen
 * instead.
 */
#include "translation/controllers/translator_controller.h"
#include "translation/global.h"
#include "translation/support/translation_fixture.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/translation_settings_section.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

class TranslationSettingsTest : public TranslationFixture {
protected:
    // The section is destroyed before the base class tears down; left to the member's own
    // destructor it would live on past TranslationFixture::TearDown().
    void TearDown() override {
        section.reset();
        TranslationFixture::TearDown();
    }

    TranslationSettingsSection* open() {
        section = std::make_unique<TranslationSettingsSection>();
        section->resize(800, 2400);
        section->show();
        return section.get();
    }
    // Records a failure and returns null when nothing matches, but does not stop the test, so a
    // caller that must not go on needs its own ASSERT. For a combo box, a match in the loop
    // replaces whatever the first lookup found.
    template <typename T> T* find(const QString& name) {
        T* found = WidgetDriver::find<T>(section.get(), name);
        // A combo box's accessible name on Linux is its current text; its label names it.
        if constexpr (std::is_same_v<T, QComboBox>)
            for (QComboBox* box : section->findChildren<QComboBox*>())
                if (box->accessibleName() == name)
                    found = box;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Waits for the keychain's answer (or its absence) to enable the credential fields.
    QLineEdit* credentialField(const QString& name) {
        // The null check inside the wait makes a missing field fail the expectation instead of
        // being dereferenced.
        auto* field = find<QLineEdit>(name);
        EXPECT_TRUE(waitUntil([&] { return field && field->isEnabled(); }));
        return field;
    }
    static QByteArray preferencesFile() {
        // sync() writes out pending changes first. Reading the raw bytes then finds a value under
        // whatever key it was stored; a file that cannot be opened reads as empty.
        prefs()->sync();
        QFile file(prefs()->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TranslationSettingsSection> section;
};

TEST_F(TranslationSettingsTest, ServicesAreEnabledAndOrderedAsTheListShows) {
    setPreference("enabledTranslationServices", QStringList{"google", "minimax"});
    open();
    auto* list = find<QListWidget>("翻译服务");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 10); // the implemented services
    EXPECT_EQ(list->item(0)->text(), "Google 翻译");
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);

    list->item(1)->setCheckState(Qt::Checked); // Bing, first of the others
    // The new service takes its place by row, not at the end: Bing sits between Google and minimax
    // in the list, so google, minimax becomes google, bing, minimax.
    const QString bing = list->item(1)->data(Qt::UserRole).toString();
    EXPECT_EQ(TranslatorController::_instance().enabledServices(),
              (QStringList{"google", bing, "minimax"}));
    // Moving row 1 up swaps Bing with Google. Google is then row 1, which is why unticking row 1
    // below leaves bing, minimax.
    list->setCurrentRow(1);
    WidgetDriver::click(find<QPushButton>("上移"));
    EXPECT_EQ(TranslatorController::_instance().enabledServices(),
              (QStringList{bing, "google", "minimax"}));
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(TranslatorController::_instance().enabledServices(), (QStringList{bing, "minimax"}));
}

TEST_F(TranslationSettingsTest, LanguagesDefaultsAutoCopyAndProxyGoToThePreferences) {
    open();
    auto* languages = find<QListWidget>("可选语言");
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->item(0)->text(), "中文");
    EXPECT_EQ(languages->item(9)->text(), "繁体中文");
    EXPECT_EQ(languages->item(10)->checkState(), Qt::Unchecked);
    languages->item(1)->setCheckState(Qt::Unchecked); // 英语
    // Rows 0 to 9 start ticked, so unticking row 1 leaves these nine names, stored in row order.
    const QStringList expected = {"中文", "日语",     "韩语",     "法语",    "德语",
                                  "俄语", "意大利语", "葡萄牙语", "繁体中文"};
    EXPECT_EQ(prefs()->value("enabledLanguages").toStringList(), expected);

    auto* from = find<QComboBox>("默认源语言");
    auto* to = find<QComboBox>("默认目标语言");
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->itemText(0), "自动");
    // Both boxes follow the change above without reopening the section: nine languages as targets,
    // and ten sources because of the automatic entry in front.
    EXPECT_EQ(from->count(), expected.size() + 1);
    EXPECT_EQ(to->count(), expected.size());
    to->setCurrentText("日语");
    // Qt emits activated() only for a choice made by the user, not for setCurrentText(), so the
    // test emits it by hand.
    Q_EMIT to->activated(to->currentIndex());
    EXPECT_EQ(prefs()->value("toLanguage").toString(), "日语");

    auto* copyService = find<QComboBox>("自动复制的服务");
    copyService->setCurrentIndex(copyService->findData("bing"));
    Q_EMIT copyService->activated(copyService->currentIndex());
    EXPECT_EQ(prefs()->value("autoCopyTranslationsService").toString(), "bing");
    // The first entry stands for no service: choosing it removes the key rather than storing an
    // empty value.
    copyService->setCurrentIndex(0);
    Q_EMIT copyService->activated(0);
    EXPECT_FALSE(prefs()->contains("autoCopyTranslationsService"));
    WidgetDriver::click(find<QAbstractButton>("自动复制翻译结果"));
    EXPECT_TRUE(prefs()->value("autoCopyTranslationsResult").toBool());

    WidgetDriver::click(find<QAbstractButton>("使用代理"));
    EXPECT_TRUE(prefs()->value("useProxy").toBool());
    auto* proxy = find<QLineEdit>("代理地址");
    proxy->setText(" 127.0.0.1:8080 ");
    // setText() does not emit editingFinished(), so it is emitted here; the stored address has
    // lost the spaces around it.
    Q_EMIT proxy->editingFinished();
    EXPECT_EQ(prefs()->value("proxyAddress").toString(), "127.0.0.1:8080");
}

// A typed key shows masked and never reaches the preferences file, whether or not the system
// keychain can take it; a copy an older version left there is removed once the keychain has it.
TEST_F(TranslationSettingsTest, CredentialsAreMaskedAndNeverWrittenToThePreferences) {
    open();
    const QStringList fields = {"百度翻译 APP ID",        "百度翻译 密钥",
                                "有道翻译 应用 ID",       "有道翻译 应用密钥",
                                "火山翻译 Access Key ID", "火山翻译 Secret Access Key",
                                "小牛翻译 API Key",       "彩云小译 Token"};
    for (const QString& name : fields) {
        QLineEdit* field = credentialField(name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password) << name.toStdString();
    }
    QLineEdit* token = credentialField("彩云小译 Token");
    token->setFocus();
    QTest::keyClicks(token, "s3cr3t-token");
    Q_EMIT token->editingFinished();
    // Saving finishes later, so the test waits for a status that mentions the keychain. Checking
    // the preferences sooner could pass merely because nothing had been stored yet.
    QLabel* status = section->statusLabel("caiyun");
    ASSERT_TRUE(waitUntil([&] { return status->text().contains("钥匙串"); }));
    EXPECT_FALSE(preferencesFile().contains("s3cr3t-token"));
    EXPECT_FALSE(prefs()->contains("caiyunToken"));
}

struct TestButtonCase {
    const char* name;
    CannedResponse response;
    QString outcome;
};

void PrintTo(const TestButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class TestButtonTest : public TranslationSettingsTest,
                       public ::testing::WithParamInterface<TestButtonCase> {};

TEST_P(TestButtonTest, TranslatesHelloAndShowsTheOutcome) {
    // Keeps the NoAnswer case short: the reply that hangs is given up after half a second.
    setRequestTimeout(std::chrono::milliseconds(500));
    server.respond("/v1/translator", GetParam().response);
    open();
    // Called only for its wait: once the field is enabled the keychain has answered, and the
    // button is pressed after that.
    credentialField("彩云小译 Token");
    WidgetDriver::click(find<QPushButton>("测试 彩云小译"));
    QLabel* status = find<QLabel>("彩云小译 测试结果");
    ASSERT_TRUE(waitUntil([&] { return status->text() != "正在测试…"; }));
    EXPECT_EQ(status->text(), GetParam().outcome);
    // Exactly one request, also for the 401 and the timeout, so a failed test is not tried again.
    ASSERT_EQ(server.requestsTo("/v1/translator").size(), 1);
    EXPECT_TRUE(server.requestsTo("/v1/translator")[0].body.contains("\"source\":\"hello\""));
}

// The 401 case expects the HTTP status in the outcome, not the message from the reply's body.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TestButtonTest,
    ::testing::Values(
        TestButtonCase{"Works", CannedResponse::json(R"({"target":"你好"})"), "测试成功：你好"},
        TestButtonCase{"Refused", CannedResponse::json(R"({"message":"bad token"})", 401),
                       "测试失败：HTTP 401"},
        TestButtonCase{"NoAnswer", CannedResponse::hang(), "测试失败：超时"}),
    [](const ::testing::TestParamInfo<TestButtonCase>& test) {
        // GoogleTest builds the test's name from this, so case names must be unique and use only
        // letters, digits and underscores.
        return std::string(test.param.name);
    });

TEST_F(TranslationSettingsTest, TheSettingsScreenHasATranslationSection) {
    SettingsScreen screen;
    EXPECT_NE(WidgetDriver::find<QAbstractButton>(&screen, "翻译"), nullptr);
    EXPECT_NE(screen.findChild<TranslationSettingsSection*>(), nullptr);
}

} // namespace
