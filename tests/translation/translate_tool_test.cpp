/*
 * Runs the command-line tool as a child process against the fixture's local server, then checks
 * its exit code, its two output streams, the requests the server recorded and the history.
 * Preferences are the channel from test to tool: a test sets them, runTool() flushes them, and the
 * child starts with them. Replies have to be registered before runTool(), which returns only after
 * the child has ended.
 */
#include "translation/global.h"
#include "translation/modules/history_database.h"
#include "translation/support/translation_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class TranslateToolTest : public TranslationFixture {
protected:
    // Runs the tool while this process keeps serving HTTP; `environment` adds to ours.
    ToolRun
    runTool(const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        // The child is another process and cannot see values still held in this one's memory.
        prefs()->sync();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LEKTO_BINARY_DIR) + "/tools/lekto-translate", arguments);
        EXPECT_TRUE(process.waitForStarted());
        // A blocking wait such as waitForFinished() would stop the event loop the local server
        // runs on, and the child's requests would get no answer.
        EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    void answerBing() {
        server.respond("/translate/auth", CannedResponse::text("token"));
        server.respond("/translate",
                       CannedResponse::json(R"([{"translations":[{"text":"你好"}]}])"));
    }
};

TEST_F(TranslateToolTest, ListsTheServiceKeysAndNames) {
    const ToolRun run = runTool({"--list"});
    EXPECT_EQ(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.front(), "bing\tBing 翻译");
    EXPECT_EQ(lines.back(), "zhipuai\t智谱 AI");
}

TEST_F(TranslateToolTest, PrintsTheAnswersAndRecordsThemLikeTheProgram) {
    answerBing();
    // Google fails while Bing answers: the output then has Bing's entry alone, and one answer is
    // enough for exit code 0.
    server.respond("/translate_a/single", CannedResponse::json("{}", 500));
    // Counted first because the history may already hold items; two services asked in one run must
    // add one item, not two.
    const auto before = db()->translationItems().sortByTimeDesc().size();

    const ToolRun run =
        runTool({"--service", "bing", "--service", "google", "--to", "日语", "hello"});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "{\"bing\":\"你好\"}\n");
    // value() gives an empty request or pair when there is none, so a missing request fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(server.requestsTo("/translate").value(0).query.value(1).second, "ja");
    const auto items = db()->translationItems().sortByTimeDesc();
    ASSERT_EQ(items.size(), before + 1);
    EXPECT_EQ(items[0].text, "hello");
    EXPECT_EQ(items[0].to, "日语");
    EXPECT_EQ(items[0].from, "自动");
}

TEST_F(TranslateToolTest, TellsWhyEachFailedServiceFailed) {
    // No reply is registered for "/translate", so the HTTP 500 expected below can only come from
    // the token step.
    server.respond("/translate/auth", CannedResponse::json("{}", 500));
    server.respond("/translate_a/single", CannedResponse::drop());
    setPreference("enabledTranslationServices", QStringList{"bing", "google", "yandex"});
    server.respond("/api/v1/tr.json/translate",
                   CannedResponse::json(R"({"code":200,"text":["你好"]})"));
    const ToolRun run = runTool({"hello"});
    EXPECT_EQ(run.exitCode, 0);
    // Qt may add lines of its own (about the environment); the services' lines are ours.
    QStringList lines = run.err.split('\n', Qt::SkipEmptyParts)
                            .filter(QRegularExpression("^(bing|google|yandex): "));
    lines.sort();
    // Yandex answers, so it must have no line here.
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    EXPECT_EQ(lines[0], "bing: HTTP 500");
    // The reason's words may change; that there is one may not.
    EXPECT_TRUE(lines[1].startsWith("google: ")) << lines[1].toStdString();
    EXPECT_GT(lines[1].size(), QString("google: ").size());
}

TEST_F(TranslateToolTest, UsesTheEnabledServicesAndExitsOneWhenNoneAnswers) {
    setPreference("enabledTranslationServices", QStringList{"google", "minimax"});
    server.respond("/translate_a/single", CannedResponse::drop());
    const ToolRun run = runTool({"hello"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "{}\n");
    EXPECT_FALSE(server.requestsTo("/translate_a/single").isEmpty());
    // Bing is not among the enabled services, so not even its token may be asked for.
    EXPECT_TRUE(server.requestsTo("/translate/auth").isEmpty());
}

// The history is a convenience: without it, translations still work.
TEST_F(TranslateToolTest, TranslatesWhenTheDatabaseCannotBeOpened) {
    answerBing();
    QTemporaryDir home;
    QDir(home.path()).mkpath(".local/share/Lekto");
    // A regular file at this path keeps a directory of the same name from being made there.
    QFile blocker(home.filePath(".local/share/Lekto/Lekto"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QDir(home.path()).mkpath(".config/Lekto");
    // The child gets another HOME and would not find this process's preferences, which hold the
    // server's address. They are flushed first so that the copy is complete.
    prefs()->sync();
    ASSERT_TRUE(QFile::copy(prefs()->fileName(), home.filePath(".config/Lekto/Lekto.ini")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    const ToolRun run = runTool({"--service", "bing", "hello"}, environment);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "{\"bing\":\"你好\"}\n");
}

} // namespace
