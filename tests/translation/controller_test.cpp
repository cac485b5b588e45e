/*
 * Drives the process-wide TranslatorController against a local server with canned answers and
 * checks what it returns, signals and stores. Each test sets the server's answers and the enabled
 * services, then calls run(), which starts a translation, waits for its callback and lets queued
 * signals arrive. The fixture collects those signals in statuses and resultEvents, while history()
 * reads the stored records back. Because the controller outlives each test, the set-up resets its
 * text, languages and history, and the tear-down cuts its connections.
 */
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

// Holds the controller by reference to the single instance, so what a test changes on it stays
// changed until something resets it. The two recording lists belong to the fixture object and
// start empty in each test.
class TranslatorControllerTest : public TranslationFixture {
protected:
    // The base set-up has to come first, as db() is checked right after it and _clearHistory()
    // needs the database's file path. The signals are connected last, once the text and languages
    // are in place.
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
        // The recording lambdas capture this fixture, which is destroyed after the test while the
        // controller lives on. Without this call, signals of a later test would write into a dead
        // object. It cuts every connection made from the controller's signals, including those a
        // test added itself.
        controller.disconnect();
        TranslationFixture::TearDown();
    }

    // Bing takes two answers: a token from the auth path, then the translation itself. The text is
    // pasted into the JSON as it is, so it must not contain quotes or backslashes.
    void answerBing(const QByteArray& text) {
        server.respond("/translate/auth", CannedResponse::text("token"));
        server.respond("/translate",
                       CannedResponse::json(R"([{"translations":[{"text":")" + text + R"("}]}])"));
    }
    void answerGoogle(CannedResponse response) { server.respond(kGooglePath, response); }

    // Runs translate() to its end and lets the queued notifications arrive.
    TranslationResults run() {
        // Stays without a value until the callback runs, which lets the wait tell an empty answer
        // from no answer yet.
        std::optional<TranslationResults> results;
        controller.translate([&](const TranslationResults& r) { results = r; });
        // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions that
        // return void. If the wait fails, the test is marked as failed and run() returns an empty
        // result.
        EXPECT_TRUE(waitUntil([&] { return results.has_value(); }));
        settle();
        return results.value_or(TranslationResults{});
    }
    // Goes round several times because handling one event can post another, which a single pass
    // might leave waiting.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Latest record first, so at(0) is the one stored last in time.
    std::vector<TranslationItem> history() const {
        return db()->translationItems().sortByTimeDesc();
    }

    TranslatorController& controller = TranslatorController::_instance();
    QStringList statuses;
    QList<TranslationResults> resultEvents;

    // Deletes the rows over a connection of its own, opened on the same file as db(). The name
    // "controller-test" is free again at the end, so the function can be called repeatedly, even
    // within one test.
    void _clearHistory() {
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "controller-test");
        raw.setDatabaseName(db()->filePath());
        ASSERT_TRUE(raw.open());
        QSqlQuery(raw).exec("DELETE FROM TranslationItem");
        raw.close();
        // Drops the last handle to the connection before its name is removed; Qt warns that a
        // connection is still in use if a handle to it is alive. The query above was a temporary
        // and is already gone.
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase("controller-test");
    }
};

const QStringList kTranslatingThenSuccess{"TranslationStatus.translating",
                                          "TranslationStatus.success"};
const QStringList kTranslatingThenError{"TranslationStatus.translating", "TranslationStatus.error"};

// The callback still has to be called, with an empty result, or the wait in run() would fail. What
// must not happen is a status change, a results signal or a request.
TEST_F(TranslatorControllerTest, EmptyInputAnswersNothingAndCallsNoService) {
    controller.inputController()->setPlainText("");
    EXPECT_TRUE(run().isEmpty());
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(resultEvents.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TranslatorControllerTest, DefaultSettingsCallOnlyBingAndRecordItsAnswer) {
    answerBing("你好");
    // Google is given a working answer on purpose: if it were called by mistake, its text would
    // turn up in the results instead of passing as a quiet failure.
    answerGoogle(CannedResponse::json(R"([[["不该","x"]]])"));
    const TranslationResults results = run();

    EXPECT_EQ(controller.enabledServices(), QStringList{"bing"});
    EXPECT_EQ(results, (TranslationResults{{"bing", "你好"}}));
    EXPECT_EQ(statuses, kTranslatingThenSuccess);
    ASSERT_EQ(resultEvents.size(), 1);
    // The signal must carry the same results as the callback, and exactly once.
    EXPECT_EQ(resultEvents[0], results);
    EXPECT_TRUE(server.requestsTo(kGooglePath).isEmpty());

    const auto items = history();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "hello");
    EXPECT_EQ(items[0].result, "你好");
    EXPECT_EQ(items[0].from, "自动");
    EXPECT_EQ(items[0].to, "中文");
    EXPECT_EQ(items[0].service, "bing");
    // The record carries a local time, and its id is no longer the placeholder that asks the
    // database to assign one.
    EXPECT_FALSE(items[0].time.isUtc());
    EXPECT_NE(items[0].id, kAutoIncrement);
}

// One run with its services, their canned answers and the results it should give. The expected
// list serves for the callback, the results signal and the history alike, and an empty list means
// that the run should end in error.
struct RunCase {
    const char* name;
    QStringList enabled;
    std::optional<CannedResponse> google; // no value: Google is not set up to answer
    bool bingAnswers;
    TranslationResults expected;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class TranslatorRunTest : public TranslatorControllerTest,
                          public ::testing::WithParamInterface<RunCase> {};

// Every run goes translating, then success when at least one service answered and error when
// none did; only answers are shown and recorded.
TEST_P(TranslatorRunTest, RunsEveryEnabledServiceAndKeepsOnlyAnswers) {
    const RunCase& c = GetParam();
    // A hanging service ends only when its request times out, so the limit is kept short. It must
    // still leave the local server enough time to answer the other services.
    setRequestTimeout(std::chrono::milliseconds(500));
    controller.setEnabledServices(c.enabled);
    // Without a token Bing cannot translate, so a 500 on the auth path is enough to make it fail
    // in the cases that enable it.
    if (c.bingAnswers)
        answerBing("你好");
    else
        server.respond("/translate/auth", CannedResponse::json("{}", 500));
    if (c.google)
        answerGoogle(*c.google);

    const TranslationResults results = run();

    EXPECT_EQ(results, c.expected);
    if (c.expected.isEmpty()) {
        EXPECT_EQ(statuses, kTranslatingThenError);
        // A run without answers sends no results signal at all, not one with an empty list.
        EXPECT_TRUE(resultEvents.isEmpty());
    } else {
        EXPECT_EQ(statuses, kTranslatingThenSuccess);
        ASSERT_EQ(resultEvents.size(), 1);
        EXPECT_EQ(resultEvents[0], c.expected);
    }
    // Services can finish in a different order from the one they were enabled in, and the history
    // is sorted by time. Both lists are therefore sorted before they are compared, so only the
    // pairs of service and text count.
    QList<std::pair<QString, QString>> recorded;
    for (const TranslationItem& item : history())
        recorded.append({item.service, item.result});
    std::sort(recorded.begin(), recorded.end());
    TranslationResults expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(recorded, expected);
}

// Covers the ways a service can drop out of a run: an HTTP error, a dropped connection, no reply,
// an unknown key, a language it does not support, an answer starting with "error:" and an empty
// answer. In "UnknownAndUnimplementedKeysAreSkipped", for example, four keys are enabled but only
// google yields a result, so one pair is shown and one row stored. The name of each case becomes
// part of the test name, so it must be unique and consist of letters, digits or underscores.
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
    [](const ::testing::TestParamInfo<RunCase>& test) { return std::string(test.param.name); });

// Checks the order in two places, the controller's own list and the stored preference, and then
// that one run asks each of the two services once.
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

// Covers both paths of a selection. An empty one answers its callback before the call returns and
// leaves the input "hello" and the status untouched. A real one replaces the input text at once
// and answers later, from the event loop.
TEST_F(TranslatorControllerTest, SelectedTextFromTheReaderIsTranslatedAndEmptyTextIsIgnored) {
    answerBing("世界");
    std::optional<TranslationResults> results;
    controller.setSelectedTextFromPdfReader("", [&](const TranslationResults& r) { results = r; });
    // No events are processed between the call and this check, so it passes only if the callback
    // ran inside the call.
    ASSERT_TRUE(results.has_value());
    EXPECT_TRUE(results->isEmpty());
    EXPECT_EQ(controller.inputController()->toPlainText(), "hello");
    settle();
    EXPECT_TRUE(statuses.isEmpty());

    // Clears the empty answer of the first call; otherwise the wait below would be satisfied at
    // once by the old value.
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
    // The event loop has not run since translate() was called, so a status seen here would have
    // been delivered from inside the call.
    EXPECT_TRUE(statuses.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return results.has_value(); }));
    settle();
    EXPECT_EQ(statuses, kTranslatingThenSuccess);
}

// One failing service, the reply that makes it fail and the exact reason listeners should receive.
// For a service that fails before sending anything, the reply is only a filler.
struct FailureCase {
    const char* name;
    QString service;
    CannedResponse response;
    QString reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class TranslatorFailureTest : public TranslatorControllerTest,
                              public ::testing::WithParamInterface<FailureCase> {};

// A failed service is reported with a short reason, once, beside the run's answers.
TEST_P(TranslatorFailureTest, AFailedServiceIsReportedWithItsReason) {
    const FailureCase& c = GetParam();
    setRequestTimeout(std::chrono::milliseconds(300));
    // Bing is enabled beside the failing service and answers normally. The run therefore ends in
    // success, which shows that a failure is reported on its own and does not spoil the other
    // results.
    controller.setEnabledServices({c.service, "bing"});
    answerBing("你好");
    // Only niutrans has a path of its own here. For minimax the reply lands on the Google path,
    // where nothing asks for it because google is not enabled in that case.
    server.respond(c.service == "niutrans" ? "/NiuTransServer/translation" : kGooglePath,
                   c.response);
    QList<std::pair<QString, QString>> failures;
    QObject::connect(&controller, &TranslatorController::onServiceFailed,
                     [&](const QString& service, const QString& reason) {
                         // Written to only while run() processes events, and run() settles before
                         // it returns, so the list is complete when it is compared below.
                         failures.append({service, reason});
                     });

    EXPECT_EQ(run(), (TranslationResults{{"bing", "你好"}}));
    EXPECT_EQ(failures, (QList<std::pair<QString, QString>>{{c.service, c.reason}}));
    EXPECT_EQ(statuses, kTranslatingThenSuccess);
}

// HTML and broken text share one reason, as neither can be read as a JSON answer. The bytes 0xFF
// and 0xFE never occur in valid UTF-8, so "InvalidUtf8" fails although the brackets around them
// are well formed. The last two cases fail whatever the server would say: one for its languages,
// the other for having no implementation.
INSTANTIATE_TEST_SUITE_P(
    Failures, TranslatorFailureTest,
    ::testing::Values(
        FailureCase{"Refused", "google", CannedResponse::json("{}", 401), "HTTP 401"},
        FailureCase{"ServerError", "google", CannedResponse::json("oops", 500), "HTTP 500"},
        FailureCase{"NoAnswerInTime", "google", CannedResponse::hang(), "超时"},
        FailureCase{"HtmlInsteadOfJson", "google",
                    CannedResponse::make(200, "<html><body>blocked</body></html>", "text/html",
                                         CannedResponse::Kind::reply),
                    "回复无法识别"},
        FailureCase{"InvalidUtf8", "google", CannedResponse::json("[[[\"\xff\xfe\",1]]]"),
                    "回复无法识别"},
        FailureCase{"UnsupportedLanguage", "niutrans", CannedResponse::json("{}"), "不支持的语言"},
        FailureCase{"NoImplementation", "minimax", CannedResponse::json("{}"), "暂不支持该服务"}),
    [](const ::testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

// Answers of a run that a newer run replaced reach neither the newer run's results nor the
// listeners; they are still recorded, with the text and languages they were asked for.
TEST_F(TranslatorControllerTest, LateAnswersOfAnEarlierRunStayOutOfTheNewerRun) {
    controller.setEnabledServices({"google"});
    controller.setFromLanguage("英语");
    // The delay of 400 ms keeps the first run open long enough for the second one to start and
    // finish.
    answerGoogle(CannedResponse::delayed(CannedResponse::json(R"([[["旧的","x"]]])"), 400));
    std::optional<TranslationResults> first;
    controller.translate([&](const TranslationResults& r) { first = r; });
    // The first request must have reached the server before the canned answer is replaced below;
    // otherwise it could pick up the new answer and both runs would look alike.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kGooglePath).size() == 1; }));

    answerGoogle(CannedResponse::json(R"([[["新的","x"]]])"));
    // Text and source language both change between the runs, so the history shows whether the late
    // answer was stored with the values of its own run or with the current ones.
    controller.inputController()->setPlainText("world");
    controller.setFromLanguage("自动");
    const TranslationResults second = run();
    EXPECT_EQ(second, (TranslationResults{{"google", "新的"}}));
    // The replaced run still calls its own callback, with its own answer; it is only kept away
    // from the listeners and from controller.results().
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
    settle();

    EXPECT_EQ(*first, (TranslationResults{{"google", "旧的"}}));
    EXPECT_EQ(controller.results(), second);
    EXPECT_EQ(resultEvents, QList<TranslationResults>{second});
    // Two starts but a single success: the end of the replaced run is not announced.
    EXPECT_EQ(statuses,
              (QStringList{"TranslationStatus.translating", "TranslationStatus.translating",
                           "TranslationStatus.success"}));
    EXPECT_FALSE(controller.isTranslating());
    QList<std::tuple<QString, QString, QString>> recorded;
    for (const TranslationItem& item : history())
        recorded.append({item.text, item.result, item.from});
    // Sorted by text, "hello" before "world", so the order in which the two rows were stored does
    // not matter.
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(recorded, (QList<std::tuple<QString, QString, QString>>{{"hello", "旧的", "英语"},
                                                                      {"world", "新的", "自动"}}));
}

TEST(TranslationStatusTest, TextFormNamesTheEnumeration) {
    EXPECT_EQ(toString(TranslationStatus::translating), "TranslationStatus.translating");
    EXPECT_EQ(toString(TranslationStatus::success), "TranslationStatus.success");
    EXPECT_EQ(toString(TranslationStatus::error), "TranslationStatus.error");
}

// Results up to the limit are recorded; longer ones are shown but kept out of the history.
TEST_F(TranslatorControllerTest, RecordsNoResultLongerThanTheHistoryLimit) {
    // The two lengths on either side of the limit: exactly the maximum is still stored, one
    // character more is not.
    const struct {
        qsizetype length;
        bool recorded;
    } cases[] = {{TranslatorController::kMaxStoredResultLength, true},
                 {TranslatorController::kMaxStoredResultLength + 1, false}};
    controller.setEnabledServices({"google"});
    for (const auto& c : cases) {
        // Each round counts rows from zero; the row stored by the first case would otherwise be
        // counted in the second.
        _clearHistory();
        // The letter a takes one byte in the JSON and one character in the result, so the length
        // asked for is the length the controller sees.
        answerGoogle(CannedResponse::json(R"([[[")" + QByteArray(c.length, 'a') + R"(","ok"]]])"));
        const TranslationResults results = run();
        ASSERT_EQ(results.size(), 1) << c.length;
        EXPECT_EQ(results[0].second.size(), c.length);
        EXPECT_EQ(history().size(), c.recorded ? 1u : 0u) << c.length;
    }
}

// Each service that ends without a result says why, in a few words.
TEST_F(TranslatorControllerTest, TellsWhyAServiceGaveNoResult) {
    // The expected reason for "ErrorAnswer" is "quota", the part of the answer that follows
    // "error:".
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
    // The unknown service fails in every round with the same reason, next to the changing one of
    // google. No service gives an answer, so run() returns an empty result each time and only the
    // reported failures are of interest.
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
        // The lambda refers to this round's list, which goes out of scope at the end of the loop
        // body, and a leftover connection would also report into it during the next round.
        QObject::disconnect(connection);
        // The two failures may arrive in either order; sorting by service puts google before
        // noSuchService, as in the expected list.
        std::sort(failures.begin(), failures.end());
        EXPECT_EQ(failures, (QList<std::pair<QString, QString>>{
                                {"google", c.reason}, {"noSuchService", "暂不支持该服务"}}))
            << c.name;
    }
}

} // namespace
