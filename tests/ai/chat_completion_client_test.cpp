/*
 * Drives the chat client against a local HTTP server with canned answers, and checks the request
 * that goes out and the way its reply ends. The fixture holds the server; its run() sends one
 * request, waits for success or failure and hands back an Outcome to compare. A table of bad
 * addresses and bad answers goes through the same run(). Tests that must act during a request, or
 * measure how much was sent, make their own client. Answers have to be set on the server before
 * the request starts.
 */
#include "ai/chat_completion_client.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QPointer>
#include <QTest>
#include <QThread>

namespace {

// Requests must arrive here from both forms of base address used below, with a slash at the end
// (settings()) and without (standardBase()), so joining may neither double nor lose the slash.
const QByteArray kPath = "/api/v1/chat/completions";

struct Outcome {
    QStringList progress;
    QString text;
    QString failure;
    bool ended = false;
};

// Builds one server-sent event; the blank line at its end is what closes it. event("好") gives
// data: {"choices":[{"delta":{"content":"好"},"finish_reason":null,"index":0}]} and two line feeds.
QByteArray event(const QString& delta, const char* finishReason = nullptr) {
    QJsonObject choice{{"index", 0}, {"delta", QJsonObject{{"content", delta}}}};
    choice.insert("finish_reason", finishReason ? QJsonValue(finishReason) : QJsonValue());
    const QJsonObject object{{"choices", QJsonArray{choice}}};
    return "data: " + QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n\n";
}

// A reply in one piece: the text stands under "message", where a streamed event has "delta". The
// client asks for a stream but has to take this form too.
QByteArray completeBody(const QString& content) {
    const QJsonObject message{{"role", "assistant"}, {"content", content}};
    const QJsonObject object{{"choices", QJsonArray{QJsonObject{{"message", message}}}}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

class ChatCompletionClientTest : public ::testing::Test {
protected:
    // SendsPathHeadersAndBody looks for these same values in the request, and the failure test
    // searches for the default key, so they change together.
    ChatSettings settings(const QString& key = QStringLiteral("sk-test-123")) const {
        ChatSettings s;
        s.baseUrl = server.baseUrl() + QStringLiteral("/api/v1/");
        s.apiKey = key;
        s.model = QStringLiteral("test/model");
        s.maxTokens = 321;
        s.temperature = 0.25;
        return s;
    }

    // Sends one request and waits for its end. If neither signal comes in time the check fails but
    // the test goes on, with an Outcome in which both text and failure are empty. The client is
    // local, so the request does not outlive the call.
    Outcome run(const ChatSettings& chatSettings,
                std::chrono::milliseconds idle = std::chrono::seconds(20)) {
        ChatCompletionClient client(chatSettings);
        client.setIdleTimeout(idle);
        Outcome outcome;
        ChatCompletion* completion =
            client.complete({{"system", "您是一个AI助手，请回答用户的问题。"}, {"user", "你好"}});
        // The handlers are connected after complete() has returned. A failure found at once, such
        // as an empty base address, must therefore be reported later, from the event loop, or it
        // would be missed here and the wait would run out.
        QObject::connect(completion, &ChatCompletion::textReceived,
                         [&](const QString& text) { outcome.progress << text; });
        QObject::connect(completion, &ChatCompletion::succeeded, [&](const QString& text) {
            outcome.text = text;
            outcome.ended = true;
        });
        QObject::connect(completion, &ChatCompletion::failed, [&](const QString& reason) {
            outcome.failure = reason;
            outcome.ended = true;
        });
        EXPECT_TRUE(waitUntil([&] { return outcome.ended; }));
        return outcome;
    }

    TestHttpServer server;
};

TEST_F(ChatCompletionClientTest, SendsPathHeadersAndBody) {
    for (const QString& key : {QStringLiteral("sk-test-123"), QString()}) {
        SCOPED_TRACE(key.toStdString());
        server.clear();
        server.respond(kPath, CannedResponse::json(completeBody("好")));
        ASSERT_EQ(run(settings(key)).text, "好");
        ASSERT_EQ(server.requests().size(), 1);
        const RecordedRequest& request = server.requests().first();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, kPath);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        // An empty key must not leave a bare "Bearer" behind: that would make the header
        // non-empty.
        if (key.isEmpty())
            EXPECT_TRUE(request.header("Authorization").isEmpty());
        else
            EXPECT_EQ(request.header("Authorization"), "Bearer sk-test-123");
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        EXPECT_EQ(body.value("model").toString(), "test/model");
        EXPECT_EQ(body.value("max_tokens").toInt(), 321);
        EXPECT_DOUBLE_EQ(body.value("temperature").toDouble(), 0.25);
        EXPECT_TRUE(body.value("stream").toBool());
        const QJsonArray messages = body.value("messages").toArray();
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0].toObject().value("role").toString(), "system");
        EXPECT_EQ(messages[0].toObject().value("content").toString(),
                  "您是一个AI助手，请回答用户的问题。");
        EXPECT_EQ(messages[1].toObject().value("role").toString(), "user");
        EXPECT_EQ(messages[1].toObject().value("content").toString(), "你好");
    }
}

TEST_F(ChatCompletionClientTest, AssemblesAStreamedReplyInOrder) {
    // Events split at awkward places: inside a line, inside a UTF-8 sequence, CRLF line ends,
    // keep-alive comments, and a final event without content.
    const QByteArray all = ": keep-alive\n\n" + event("您好") + event("，这是") +
                           QByteArray(event("**流式**回复").replace("\n\n", "\r\n\r\n")) +
                           event("", "stop") + "data: [DONE]\n\n";
    QList<QByteArray> chunks;
    // Seven-byte pieces do not line up with lines or with three-byte characters. The first two
    // pieces are the 14 bytes of the keep-alive comment; a later cut falls at byte 140, one byte
    // into 这, which fills bytes 139 to 141.
    for (qsizetype at = 0; at < all.size(); at += 7)
        chunks << all.mid(at, 7);
    server.respond(kPath, CannedResponse::stream(chunks, "text/event-stream"));
    const Outcome outcome = run(settings());
    EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.text, "您好，这是**流式**回复");
    // Each step holds the whole text so far, not the piece added. The keep-alive, the stop event
    // with its empty content and the [DONE] line add no step.
    EXPECT_EQ(outcome.progress, QStringList({"您好", "您好，这是", "您好，这是**流式**回复"}));
}

TEST_F(ChatCompletionClientTest, FollowsARedirectOnlyWithinTheOrigin) {
    server.respond(kPath, CannedResponse::redirect(307, "/v2/chat/completions"));
    server.respond("/v2/chat/completions", CannedResponse::json(completeBody("转到了")));
    EXPECT_EQ(run(settings()).text, "转到了");
    ASSERT_EQ(server.requestsTo("/v2/chat/completions").size(), 1);
    EXPECT_EQ(server.requestsTo("/v2/chat/completions").first().method, "POST");

    // Another port makes another origin, even on the same machine. The empty request list is what
    // proves that the key and the messages were not sent on; the failure text alone would not.
    TestHttpServer elsewhere;
    elsewhere.respond(kPath, CannedResponse::json(completeBody("不该到这里")));
    server.respond(kPath, CannedResponse::redirect(307, elsewhere.baseUrl().toUtf8() + kPath));
    EXPECT_EQ(run(settings()).failure, "服务重定向到其他地址");
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

// One way for a request to fail. The set-up is a function, not a fixed address, because the table
// is built before the server of a test exists and its port is known.
struct FailureCase {
    // Becomes part of the test's name, with characters other than letters and digits turned into
    // underscores, so two names must differ in more than punctuation.
    const char* name;
    // Given the server, sets up its answer and returns the base address to use.
    std::function<QString(TestHttpServer&)> setUp;
    QString expected; // the failure text starts with this
    // How long the client waits for the next bytes: short only where that is what is tested, so
    // that a slow machine does not turn another failure into a time-out.
    std::chrono::milliseconds idle = std::chrono::seconds(20);
    // The time the whole reply may take: short only where that is what is tested.
    int replyTimeoutSeconds = 120;
};

QString standardBase(TestHttpServer& server) {
    return server.baseUrl() + QStringLiteral("/api/v1");
}

QString answer(TestHttpServer& server, CannedResponse response) {
    server.respond(kPath, std::move(response));
    return standardBase(server);
}

QString refusedPort(TestHttpServer&) {
    quint16 port;
    {
        // Port 0 lets the system pick a free port. The probe closes at the end of the block, so
        // nothing listens there by the time the client connects, and the connection is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    return QStringLiteral("http://127.0.0.1:%1/v1").arg(port);
}

const QList<FailureCase> kFailures = {
    {"empty base", [](TestHttpServer&) { return QString(); }, "未设置接口地址"},
    {"no scheme", [](TestHttpServer& s) { return s.baseUrl().mid(7) + "/v1"; }, "接口地址无效"},
    {"spaces", [](TestHttpServer& s) { return s.baseUrl() + "/api v1"; }, "接口地址无效"},
    {"other scheme", [](TestHttpServer&) { return QString("ftp://127.0.0.1/v1"); }, "接口地址无效"},
    {"key in clear to another host",
     [](TestHttpServer&) { return QString("http://chat.example.invalid/v1"); },
     "地址使用 http，密钥会以明文传输"},
    {"refused", refusedPort, "连接被拒绝"},
    {"401 with service message",
     [](TestHttpServer& s) {
         return answer(s, CannedResponse::json(
                              R"({"error":{"message":"Incorrect API key: sk-test-123"}})", 401));
     },
     "HTTP 401：Incorrect API key: ***"},
    {"429 without body", [](TestHttpServer& s) { return answer(s, CannedResponse::json("", 429)); },
     "HTTP 429"},
    {"500 with text error",
     [](TestHttpServer& s) { return answer(s, CannedResponse::json(R"({"error":"boom"})", 500)); },
     "HTTP 500：boom"},
    {"500 with html",
     [](TestHttpServer& s) {
         return answer(s, CannedResponse::json("<html>bad gateway</html>", 500));
     },
     "HTTP 500"},
    {"200 with error object",
     [](TestHttpServer& s) {
         return answer(s, CannedResponse::json(R"({"error":{"message":"quota exceeded"}})"));
     },
     "quota exceeded"},
    {"200 without choices",
     [](TestHttpServer& s) { return answer(s, CannedResponse::json(R"({"choices":[]})")); },
     "回复中没有内容"},
    {"200 with empty content",
     [](TestHttpServer& s) { return answer(s, CannedResponse::json(completeBody("  "))); },
     "回复中没有内容"},
    {"not json", [](TestHttpServer& s) { return answer(s, CannedResponse::text("hello")); },
     "无法读取回复"},
    {"5 MB reply",
     [](TestHttpServer& s) {
         return answer(s, CannedResponse::json(completeBody(QString(5 * 1024 * 1024, 'x'))));
     },
     "回复过大"},
    {"invalid UTF-8 body",
     [](TestHttpServer& s) {
         // The two bad bytes stand in an ordinary literal between raw ones, because a raw literal
         // would keep \xff as four characters. Neither byte can occur in UTF-8.
         return answer(s, CannedResponse::json(R"({"choices":[{"message":{"content":"a)"
                                               "\xff\xfe"
                                               R"("}}]})"));
     },
     "回复不是有效的 UTF-8 文本"},
    {"invalid UTF-8 in a stream",
     [](TestHttpServer& s) {
         // 0xC3 opens a two-byte sequence and 0x28, an opening bracket, cannot continue it. The
         // good text received before does not save the reply.
         return answer(s, CannedResponse::stream({event("好"), "data: {\"x\":\"\xc3\x28\"}\n\n"},
                                                 "text/event-stream"));
     },
     "回复不是有效的 UTF-8 文本"},
    {"error event in a stream",
     [](TestHttpServer& s) {
         return answer(s, CannedResponse::stream(
                              {event("好"), "data: {\"error\":{\"message\":\"overloaded\"}}\n\n"},
                              "text/event-stream"));
     },
     "overloaded"},
    {"stream ends early",
     [](TestHttpServer& s) {
         return answer(s, CannedResponse::stream({event("一半")}, "text/event-stream"));
     },
     "回复不完整"},
    {"stream cut",
     [](TestHttpServer& s) {
         CannedResponse response = CannedResponse::stream({event("一半")}, "text/event-stream");
         // Same bytes as the case before, but the connection breaks off. The longer expected text
         // tells the two apart, since the shorter one is a prefix of it.
         response.kind = CannedResponse::Kind::cutStream;
         return answer(s, response);
     },
     "回复不完整，连接提前结束"},
    {"stream without content",
     [](TestHttpServer& s) {
         return answer(s, CannedResponse::stream({event("", "stop"), "data: [DONE]\n\n"},
                                                 "text/event-stream"));
     },
     "回复中没有内容"},
    {"never answers", [](TestHttpServer& s) { return answer(s, CannedResponse::hang()); },
     "0.3 秒内没有收到回复", std::chrono::milliseconds(300)},
    {"only keep-alives",
     [](TestHttpServer& s) { return answer(s, CannedResponse::eventDrip(": keep-alive\n\n", 50)); },
     "回复超时：1 秒内没有收完", std::chrono::seconds(20), 1},
    {"a character at a time",
     [](TestHttpServer& s) { return answer(s, CannedResponse::eventDrip(event("字"), 50)); },
     "回复超时：1 秒内没有收完", std::chrono::seconds(20), 1},
};

class ChatCompletionFailureTest : public ChatCompletionClientTest,
                                  public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ChatCompletionFailureTest, EndsInOneReadableFailure) {
    ChatSettings chatSettings = settings();
    chatSettings.baseUrl = GetParam().setUp(server);
    // Two clocks are tested: idle limits the wait for the next bytes, this one the whole reply. A
    // server that keeps dripping events does not let a 20 second idle wait run out, so the 1
    // second limit has to end the request.
    chatSettings.replyTimeoutSeconds = GetParam().replyTimeoutSeconds;
    const Outcome outcome = run(chatSettings, GetParam().idle);
    EXPECT_TRUE(outcome.text.isEmpty());
    EXPECT_TRUE(outcome.failure.startsWith(GetParam().expected)) << outcome.failure.toStdString();
    EXPECT_FALSE(outcome.failure.contains("sk-test-123"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChatCompletionFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& test) {
                             // GoogleTest takes letters, digits and underscores here, so "401 with
                             // service message" becomes "401_with_service_message".
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(ChatCompletionClientTest, AbortEndsSilentlyAndDeletingTheClientAbortsItsRequests) {
    server.respond(kPath, CannedResponse::hang());
    auto client = std::make_unique<ChatCompletionClient>(settings());
    bool signalled = false;
    // A QPointer turns null when its object is destroyed, which lets the checks after reset() ask
    // about the completions without touching freed memory.
    QPointer<ChatCompletion> first = client->complete({{"user", "一"}});
    QPointer<ChatCompletion> second = client->complete({{"user", "二"}});
    for (ChatCompletion* completion : {first.data(), second.data()}) {
        QObject::connect(completion, &ChatCompletion::succeeded, [&] { signalled = true; });
        QObject::connect(completion, &ChatCompletion::failed, [&] { signalled = true; });
    }
    // Both requests must have reached the server, or the test would abort something not yet under
    // way.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    first->abort();
    EXPECT_TRUE(first->isFinished());
    EXPECT_FALSE(second->isFinished());
    client.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    // Runs the event loop a little longer, so that a signal still queued would arrive and be
    // noticed.
    QTest::qWait(100);
    EXPECT_FALSE(signalled);
}

TEST_F(ChatCompletionClientTest, AStreamWithoutEndStopsAtTheCap) {
    server.respond(kPath, CannedResponse::eventFlood(8 * 1024));
    ChatCompletionClient client(settings());
    ChatCompletion* completion = client.complete({{"user", "你好"}});
    // Counted in UTF-16 units while the cap counts bytes; a text has at most as many units as its
    // UTF-8 form has bytes, so the two can be compared. Just the size is kept, where run() would
    // keep the text of each step.
    qsizetype shown = 0;
    QString failure;
    QObject::connect(completion, &ChatCompletion::failed,
                     [&](const QString& reason) { failure = reason; });
    QObject::connect(completion, &ChatCompletion::textReceived,
                     [&](const QString& text) { shown = text.size(); });
    ASSERT_TRUE(waitUntil([&] { return !failure.isEmpty(); }));
    EXPECT_EQ(failure, "回复过大");
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, ChatCompletionClient::kMaxReplyBytes);
    // The cap, the read buffer and the system's socket buffers, not the endless rest.
    EXPECT_LT(server.bodyBytesSent(), 64 * 1024 * 1024);
}

// A server on a thread of its own, which keeps sending while the UI thread is busy.
struct ServerOnItsOwnThread {
    // The thread runs first, then the server is made inside it, so that its sockets are served by
    // that thread's event loop. When the constructor returns, server and baseUrl are set.
    ServerOnItsOwnThread(const QByteArray& path, const CannedResponse& response) {
        thread.start();
        // invokeMethod runs the function in the thread its context object lives in, so a plain
        // object is moved there to stand for it.
        auto* anchor = new QObject;
        anchor->moveToThread(&thread);
        QMetaObject::invokeMethod(
            anchor,
            [&] {
                server = new TestHttpServer;
                server->respond(path, response);
                baseUrl = server->baseUrl();
            },
            Qt::BlockingQueuedConnection);
        anchor->deleteLater();
    }
    // The order counts. The server must be deleted in its own thread, which still handles a
    // pending deleteLater as it finishes; wait() then ensures that the thread has ended before the
    // QThread is destroyed.
    ~ServerOnItsOwnThread() {
        server->deleteLater();
        thread.quit();
        thread.wait();
    }

    QThread thread;
    TestHttpServer* server = nullptr;
    QString baseUrl;
};

TEST_F(ChatCompletionClientTest, AFloodWhileTheWindowIsBusyStopsAtTheCap) {
    ServerOnItsOwnThread flood(kPath, CannedResponse::eventFlood(8 * 1024));
    ChatSettings chatSettings = settings();
    chatSettings.baseUrl = flood.baseUrl + QStringLiteral("/api/v1/");
    ChatCompletionClient client(chatSettings);
    ChatCompletion* completion = client.complete({{"user", "你好"}});
    // Far beyond anything the cap and the system's socket buffers let through.
    constexpr qint64 kFar = 512 * 1024 * 1024;
    bool busy = false;
    QObject::connect(completion, &ChatCompletion::textReceived, [&] {
        // Blocks on the first text alone. This thread's event loop stands still meanwhile, so the
        // hang-up has to come without its help; the byte limit ends the wait if the server just
        // keeps sending.
        if (std::exchange(busy, true))
            return;
        // The window is busy (laying out a long reply, say) until the server has been hung up
        // on, or has sent far more than the client may take.
        while (flood.server->floodsEnded() == 0 && flood.server->bodyBytesSent() < kFar)
            QThread::msleep(1);
    });
    QString failure;
    QObject::connect(completion, &ChatCompletion::failed,
                     [&](const QString& reason) { failure = reason; });
    ASSERT_TRUE(waitUntil([&] { return !failure.isEmpty(); }));
    EXPECT_TRUE(busy);
    EXPECT_EQ(failure, "回复过大");
    EXPECT_EQ(flood.server->floodsEnded(), 1);
    // The server writes only what the socket takes: the cap, the pieces under way and the
    // socket buffers of the system.
    EXPECT_LT(flood.server->bodyBytesSent(), 64 * 1024 * 1024);
}

// Restores the application's proxy when it goes.
struct ApplicationProxy {
    explicit ApplicationProxy(quint16 port) {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
    }
    // Other tests reach their local servers directly, so the proxy must not outlast the test, even
    // when an ASSERT returns early.
    ~ApplicationProxy() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
};

// The other tests do send a key over plain http, to the server on this machine, so the refusal
// must hold for other hosts and spare the local one.
TEST_F(ChatCompletionClientTest, AKeyIsNeverSentOverPlainHttpToAnotherHost) {
    // Every request leaves through a local proxy, which records it and answers for the host, so
    // the test shows what would have gone out without any traffic beyond this machine.
    TestHttpServer proxy;
    proxy.respondToOtherPaths(CannedResponse::json(completeBody("经代理")));
    ApplicationProxy through(proxy.port());
    const struct {
        const char* baseUrl;
        QString key;
        bool sent;
    } cases[] = {
        {"http://192.0.2.1/v1", "sk-test-123", false},
        {"http://chat.example/v1", "sk-test-123", false},
        {"http://[2001:db8::1]/v1", "sk-test-123", false},
        // Without a key nothing secret is at stake: the proxy sees the request.
        {"http://192.0.2.1/v1", "", true},
    };
    for (const auto& [baseUrl, key, sent] : cases) {
        SCOPED_TRACE(std::string(baseUrl) + (key.isEmpty() ? " without a key" : " with a key"));
        proxy.clear();
        proxy.respondToOtherPaths(CannedResponse::json(completeBody("经代理")));
        ChatSettings chatSettings = settings(key);
        chatSettings.baseUrl = baseUrl;
        const Outcome outcome = run(chatSettings);
        if (sent) {
            EXPECT_EQ(outcome.text, "经代理");
            ASSERT_EQ(proxy.requests().size(), 1);
            // A proxy is given the full address in the request line, which shows where the request
            // was bound.
            EXPECT_TRUE(proxy.requests().first().target.startsWith(baseUrl));
        } else {
            EXPECT_TRUE(outcome.failure.startsWith("地址使用 http，密钥会以明文传输"))
                << outcome.failure.toStdString();
            EXPECT_TRUE(proxy.requests().isEmpty());
        }
    }
}

} // namespace
