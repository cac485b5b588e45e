#include "translation/controllers/translator_controller.h"
#include "translation/global.h"
#include "translation/modules/history_database.h"
#include "translation/support/translation_fixture.h"
#include "translation/utils/init_client.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QByteArray kGooglePath = "/translate_a/single";

class TranslatorControllerTest : public TranslationFixture {
protected:
    void SetUp() override {
        TranslationFixture::SetUp();
        ASSERT_NE(db(), nullptr);
        _clearHistory();
        controller.inputController()->setPlainText("hello");
        controller.setFromLanguage("自动");
        controller.setToLanguage("中文");
        QObject::connect(&controller, &TranslatorController::onStatusChanged,
                         [this](TranslationStatus s) { statuses << toString(s); });
        QObject::connect(&controller, &TranslatorController::onResultsChanged,
                         [this](const TranslationResults& r) { resultEvents << r; });
    }
    void TearDown() override {
        controller.disconnect();
        TranslationFixture::TearDown();
    }

    void answerBing(const QByteArray& text) {
        server.respond("/translate/auth", CannedResponse::text("token"));
        server.respond("/translate",
                       CannedResponse::json(R"([{"translations":[{"text":")" + text + R"("}]}])"));
    }
    void answerGoogle(CannedResponse response) { server.respond(kGooglePath, response); }

    // Runs translate() to its end and lets the queued notifications arrive.
    TranslationResults run() {
        std::optional<TranslationResults> results;
        controller.translate([&](const TranslationResults& r) { results = r; });
        EXPECT_TRUE(waitUntil([&] { return results.has_value(); }));
        settle();
        return results.value_or(TranslationResults{});
    }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::vector<TranslationItem> history() const {
        return db()->translationItems().sortByTimeDesc();
    }

    TranslatorController& controller = TranslatorController::_instance();
    QStringList statuses;
    QList<TranslationResults> resultEvents;

    void _clearHistory() {
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "controller-test");
        raw.setDatabaseName(db()->filePath());
        ASSERT_TRUE(raw.open());
        QSqlQuery(raw).exec("DELETE FROM TranslationItem");
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase("controller-test");
    }
};

const QStringList kTranslatingThenSuccess{"TranslationStatus.translating",
                                          "TranslationStatus.success"};

TEST_F(TranslatorControllerTest, EmptyInputAnswersNothingAndCallsNoService) {
    controller.inputController()->setPlainText("");
    EXPECT_TRUE(run().isEmpty());
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(resultEvents.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TranslatorControllerTest, DefaultSettingsCallOnlyBingAndRecordItsAnswer) {
    answerBing("你好");
    answerGoogle(CannedResponse::json(R"([[["不该","x"]]])"));
    const TranslationResults results = run();

    EXPECT_EQ(controller.enabledServices(), QStringList{"bing"});
    EXPECT_EQ(results, (TranslationResults{{"bing", "你好"}}));
    EXPECT_EQ(statuses, kTranslatingThenSuccess);
    ASSERT_EQ(resultEvents.size(), 1);
    EXPECT_EQ(resultEvents[0], results);
    EXPECT_TRUE(server.requestsTo(kGooglePath).isEmpty());

    const auto items = history();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "hello");
    EXPECT_EQ(items[0].result, "你好");
    EXPECT_EQ(items[0].from, "自动");
    EXPECT_EQ(items[0].to, "中文");
    EXPECT_EQ(items[0].service, "bing");
    EXPECT_FALSE(items[0].time.isUtc());
    EXPECT_NE(items[0].id, kAutoIncrement);
}

struct RunCase {
    const char* name;
    QStringList enabled;
    std::optional<CannedResponse> google; // no value: Google is not set up to answer
    bool bingAnswers;
    TranslationResults expected;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class TranslatorRunTest : public TranslatorControllerTest,
                          public ::testing::WithParamInterface<RunCase> {};

// Every run goes translating, then success, whatever its services answer; only answers are
// shown and recorded.
TEST_P(TranslatorRunTest, RunsEveryEnabledServiceAndKeepsOnlyAnswers) {
    const RunCase& c = GetParam();
    setRequestTimeout(std::chrono::milliseconds(500));
    controller.setEnabledServices(c.enabled);
    if (c.bingAnswers)
        answerBing("你好");
    else
        server.respond("/translate/auth", CannedResponse::json("{}", 500));
    if (c.google)
        answerGoogle(*c.google);

    const TranslationResults results = run();

    EXPECT_EQ(results, c.expected);
    EXPECT_EQ(statuses, kTranslatingThenSuccess);
    ASSERT_EQ(resultEvents.size(), 1);
    EXPECT_EQ(resultEvents[0], c.expected);
    QList<std::pair<QString, QString>> recorded;
    for (const TranslationItem& item : history())
        recorded.append({item.service, item.result});
    std::sort(recorded.begin(), recorded.end());
    TranslationResults expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(recorded, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TranslatorRunTest,
    ::testing::Values(RunCase{"OneOfTwoFailing",
                              {"bing", "google"},
                              CannedResponse::json("{}", 500),
                              true,
                              {{"bing", "你好"}}},
                      RunCase{"AllFailing", {"bing", "google"}, CannedResponse::drop(), false, {}},
                      RunCase{"HungServiceDoesNotHoldTheOthers",
                              {"google", "bing"},
                              CannedResponse::hang(),
                              true,
                              {{"bing", "你好"}}},
                      RunCase{"UnknownAndUnimplementedKeysAreSkipped",
                              {"minimax", "noSuchService", "google", "cambridgeDict"},
                              CannedResponse::json(R"([[["好的","ok"]]])"),
                              false,
                              {{"google", "好的"}}},
                      RunCase{"UnsupportedLanguageIsNeitherShownNorStored",
                              {"niutrans", "google"},
                              CannedResponse::json(R"([[["好的","ok"]]])"),
                              false,
                              {{"google", "好的"}}},
                      RunCase{"AnErrorAnswerIsAFailure",
                              {"google"},
                              CannedResponse::json(R"([[["error:quota","ok"]]])"),
                              false,
                              {}},
                      RunCase{"AnEmptyAnswerIsAFailure",
                              {"google"},
                              CannedResponse::json(R"([[["","ok"]]])"),
                              false,
                              {}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(TranslatorControllerTest, ReorderedServicesAreStoredAndUsedByTheNextRun) {
    answerBing("你好");
    answerGoogle(CannedResponse::json(R"([[["好的","ok"]]])"));
    controller.setEnabledServices({"google", "bing"});
    QStringList copy = controller.enabledServices();
    copy.append("youdao"); // a copy: changing it changes nothing
    EXPECT_EQ(controller.enabledServices(), (QStringList{"google", "bing"}));
    EXPECT_EQ(prefs()->value("enabledTranslationServices").toStringList(),
              (QStringList{"google", "bing"}));

    const TranslationResults results = run();
    EXPECT_EQ(results.size(), 2);
    EXPECT_EQ(server.requestsTo(kGooglePath).size(), 1);
    EXPECT_EQ(server.requestsTo("/translate").size(), 1);
}

TEST_F(TranslatorControllerTest, SelectedTextFromTheReaderIsTranslatedAndEmptyTextIsIgnored) {
    answerBing("世界");
    std::optional<TranslationResults> results;
    controller.setSelectedTextFromPdfReader("", [&](const TranslationResults& r) { results = r; });
    ASSERT_TRUE(results.has_value());
    EXPECT_TRUE(results->isEmpty());
    EXPECT_EQ(controller.inputController()->toPlainText(), "hello");
    settle();
    EXPECT_TRUE(statuses.isEmpty());

    results.reset();
    controller.setSelectedTextFromPdfReader("world",
                                            [&](const TranslationResults& r) { results = r; });
    EXPECT_EQ(controller.inputController()->toPlainText(), "world");
    ASSERT_TRUE(waitUntil([&] { return results.has_value(); }));
    EXPECT_EQ(*results, (TranslationResults{{"bing", "世界"}}));
    EXPECT_EQ(history().at(0).text, "world");
}

// Listeners hear about a status only after the call that caused it has returned.
TEST_F(TranslatorControllerTest, NotificationsArriveAfterTheCallReturns) {
    answerBing("你好");
    std::optional<TranslationResults> results;
    controller.translate([&](const TranslationResults& r) { results = r; });
    EXPECT_TRUE(statuses.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return results.has_value(); }));
    settle();
    EXPECT_EQ(statuses, kTranslatingThenSuccess);
}

TEST(TranslationStatusTest, TextFormNamesTheEnumeration) {
    EXPECT_EQ(toString(TranslationStatus::translating), "TranslationStatus.translating");
    EXPECT_EQ(toString(TranslationStatus::success), "TranslationStatus.success");
    EXPECT_EQ(toString(TranslationStatus::error), "TranslationStatus.error");
}

// Results up to the limit are recorded; longer ones are shown but kept out of the history.
TEST_F(TranslatorControllerTest, RecordsNoResultLongerThanTheHistoryLimit) {
    const struct {
        qsizetype length;
        bool recorded;
    } cases[] = {{TranslatorController::kMaxStoredResultLength, true},
                 {TranslatorController::kMaxStoredResultLength + 1, false}};
    controller.setEnabledServices({"google"});
    for (const auto& c : cases) {
        _clearHistory();
        answerGoogle(CannedResponse::json(R"([[[")" + QByteArray(c.length, 'a') + R"(","ok"]]])"));
        const TranslationResults results = run();
        ASSERT_EQ(results.size(), 1) << c.length;
        EXPECT_EQ(results[0].second.size(), c.length);
        EXPECT_EQ(history().size(), c.recorded ? 1u : 0u) << c.length;
    }
}

// Each service that ends without a result says why, in a few words.
TEST_F(TranslatorControllerTest, TellsWhyAServiceGaveNoResult) {
    const struct {
        const char* name;
        CannedResponse google;
        const char* reason;
    } cases[] = {
        {"ServerError", CannedResponse::json("{}", 500), "HTTP 500"},
        {"NoAnswerInTime", CannedResponse::hang(), "超时"},
        {"ErrorAnswer", CannedResponse::json(R"([[["error:quota","ok"]]])"), "quota"},
        {"EmptyAnswer", CannedResponse::json(R"([[["","ok"]]])"), "结果为空"},
    };
    setRequestTimeout(std::chrono::milliseconds(400));
    controller.setEnabledServices({"google", "noSuchService"});
    for (const auto& c : cases) {
        answerGoogle(c.google);
        QList<std::pair<QString, QString>> failures;
        const auto connection =
            QObject::connect(&controller, &TranslatorController::onServiceFailed,
                             [&](const QString& service, const QString& reason) {
                                 failures.append({service, reason});
                             });
        run();
        QObject::disconnect(connection);
        std::sort(failures.begin(), failures.end());
        EXPECT_EQ(failures, (QList<std::pair<QString, QString>>{
                                {"google", c.reason}, {"noSuchService", "暂不支持该服务"}}))
            << c.name;
    }
}

} // namespace
