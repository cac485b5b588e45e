/*
 * Runs HTTP requests against servers on this machine and checks what reaches them and what comes
 * back. There are two ways in: translate() makes a whole service call with settings made through
 * setPreference(), while fetch() hands a bare request to the client itself. Replies are registered
 * on a server first, then the call runs to its end, and only then are the recorded requests read.
 * Recorded requests pile up, so the loops start each case afresh. The last two tests need no
 * running server: they check URL building and the Host value directly.
 */
#include "translation/controllers/translator_controller.h"
#include "translation/support/translation_fixture.h"
#include "translation/utils/init_client.h"
#include "translation/utils/service_endpoints.h"

namespace {

using HttpClientTest = TranslationFixture;

const QByteArray kGooglePath = "/translate_a/single";
const QByteArray kGoogleReply = R"([[["好","good",null]]])";

struct ProxyCase {
    const char* name;
    bool useProxy;
    bool setAddress;
    bool proxied;
};

TEST_F(HttpClientTest, ProxyIsUsedOnlyWhenEnabledWithAnAddressAndThenSaysCurl) {
    const ProxyCase cases[] = {
        {"enabled with address", true, true, true},
        {"enabled without address", true, false, false},
        {"disabled with address", false, true, false},
    };
    for (const auto& c : cases) {
        // A new proxy for each case, so its request count starts at zero and the expected 1 or 0
        // belongs to this case alone.
        TestHttpProxy proxy;
        server.clear();
        server.respond(kGooglePath, CannedResponse::json(kGoogleReply));
        setPreference("useProxy", c.useProxy);
        setPreference("proxyAddress", c.setAddress ? proxy.address() : QString());

        EXPECT_EQ(translate("google", "good", "英语", "中文").answer, "好") << c.name;

        const RecordedRequest request = server.requestsTo(kGooglePath).value(0);
        EXPECT_EQ(proxy.requests().size(), c.proxied ? 1 : 0) << c.name;
        if (c.proxied) {
            // A client that talks to an HTTP proxy puts the absolute URL in the request line, not
            // just the path, so the target has to begin with the server's base URL.
            EXPECT_TRUE(
                proxy.requests()[0].target.startsWith(server.baseUrl().toLatin1() + kGooglePath))
                << proxy.requests()[0].target.toStdString();
            EXPECT_EQ(request.header("User-Agent"), "curl/7.77.0") << c.name;
        } else {
            EXPECT_NE(request.header("User-Agent"), "curl/7.77.0") << c.name;
        }
    }
}

// The bing service sets a browser agent itself, which must survive the proxy on both of its
// requests: one for the token, one for the translation.
TEST_F(HttpClientTest, ARequestsOwnAgentWinsOverTheProxyAgent) {
    TestHttpProxy proxy;
    setPreference("useProxy", true);
    setPreference("proxyAddress", proxy.address());
    server.respond("/translate/auth", CannedResponse::text("t"));
    server.respond("/translate", CannedResponse::json(R"([{"translations":[{"text":"好"}]}])"));
    EXPECT_EQ(translate("bing", "good", "英语", "中文").answer, "好");
    EXPECT_EQ(proxy.requests().size(), 2);
    for (const RecordedRequest& request : server.requests())
        EXPECT_TRUE(request.header("User-Agent").startsWith("Mozilla/5.0"));
}

TEST_F(HttpClientTest, BadSettingsFailTheCallWithoutSendingAnything) {
    const struct {
        const char* name;
        const char* key;
        QVariant value;
    } cases[] = {
        {"proxy without port", "proxyAddress", "127.0.0.1"},
        {"host with a path", "serviceHosts/google", server.baseUrl() + "/elsewhere"},
        {"host of another scheme", "serviceHosts/google", "file:///etc"},
        {"host that is not a URL", "serviceHosts/google", "not a host"},
    };
    server.respond(kGooglePath, CannedResponse::json(kGoogleReply));
    for (const auto& c : cases) {
        // Settings of the case before must be gone here: a proxy address without a port, left
        // over, would make the host cases fail for the wrong reason.
        SetUp();
        setPreference("useProxy", true);
        setPreference(c.key, c.value);
        const ServiceReply reply = translate("google", "good", "英语", "中文");
        EXPECT_FALSE(reply.error.isEmpty()) << c.name;
        EXPECT_TRUE(server.requests().isEmpty()) << c.name;
    }
}

// Sends one request to `base` + `path` and runs it to its end.
HttpResponse fetch(const QString& base, const QByteArray& path, bool credentialed = false) {
    auto client = initClient(TranslatorController::_instance().settings().value().proxy);
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.method = "POST";
    request.url = buildUrl(QUrl(base), QString::fromLatin1(path), {});
    // This header goes out in every call. The credentialed flag alone decides whether a redirect
    // may lead to another origin.
    request.headers = {{"x-authorization", "token secret"}};
    request.body = "{\"source\":\"hello\"}";
    request.credentialed = credentialed;
    // The callback writes to a local variable through a reference, so the function has to wait for
    // the reply before it returns.
    client->send(request, [&](const HttpResponse& r) { response = r; });
    EXPECT_TRUE(waitUntil([&] { return response.has_value(); }));
    return response.value_or(HttpResponse{});
}

class HttpLimitsTest : public HttpClientTest {
protected:
    // Puts back the 15 second deadline and the 1 MiB reply limit, also after a failed check, so
    // the short deadline of the test below does not reach later tests.
    void TearDown() override {
        setRequestDeadline(std::chrono::seconds(15));
        setReplyLimit(1024 * 1024);
        HttpClientTest::TearDown();
    }
};

struct LimitCase {
    const char* name;
    CannedResponse response;
    const char* error;   // empty: the body arrives whole
    qint64 bodySize = 0; // a body cut short is dropped
};

const qint64 kMiB = 1024 * 1024;

TEST_F(HttpLimitsTest, EveryRequestEndsInTimeAndWithinTheReplyLimit) {
    // The limit itself is still allowed: a body of 1 MiB arrives whole, one byte more is refused
    // and dropped. An error does not always mean an empty body: the 500 reply reports "HTTP 500"
    // and still hands over its 2 bytes. The flood would be 64 MiB if nobody stopped it, and the
    // check at the end of the loop allows less than half of that to leave the server.
    const LimitCase cases[] = {
        {"NeverAnswers", CannedResponse::hang(), "超时"},
        // Never silent for long enough to stall, so only the deadline ends it.
        {"SendsAByteNowAndThen", CannedResponse::drip(100), "超时"},
        {"FloodsWithoutALength", CannedResponse::flood(64 * kMiB), "回复过大"},
        {"DeclaresTooLongABody", CannedResponse::json(QByteArray(kMiB + 1, ' ')), "回复过大"},
        {"BodyAtTheLimit", CannedResponse::json(QByteArray(kMiB, ' ')), "", kMiB},
        {"ServerErrorKeepsItsBody", CannedResponse::json("{}", 500), "HTTP 500", 2},
    };
    // The silent server meets the 400 ms timeout. The one that keeps sending never does, and is
    // ended by the 1500 ms deadline for the whole request.
    setRequestTimeout(std::chrono::milliseconds(400));
    setRequestDeadline(std::chrono::milliseconds(1500));
    for (const LimitCase& c : cases) {
        server.clear();
        server.respond("/p", c.response);
        const HttpResponse response = fetch(server.baseUrl(), "/p");
        EXPECT_EQ(response.error, QString::fromUtf8(c.error)) << c.name;
        EXPECT_EQ(response.body.size(), c.bodySize) << c.name;
        // The flood was cut off: far less than all of it ever left the server.
        EXPECT_LT(server.bodyBytesSent(), 32 * kMiB) << c.name;
    }
}

struct RedirectCase {
    const char* name;
    int status;
    bool toOtherOrigin;
    bool credentialed;
    bool followed;
};

// Neither a credential nor a foreign target is refused by itself, only the two together. The
// status makes no difference to that.
const RedirectCase kRedirectCases[] = {
    {"CredentialNeverFollows307Elsewhere", 307, true, true, false},
    {"CredentialNeverFollows302Elsewhere", 302, true, true, false},
    {"CredentialFollows307WithinTheOrigin", 307, false, true, true},
    {"CredentialFollows302WithinTheOrigin", 302, false, true, true},
    {"WithoutCredentialFollowsElsewhere", 307, true, false, true},
};

class HttpRedirectTest : public HttpClientTest,
                         public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(HttpRedirectTest, CredentialedRequestsStayWithinTheirOrigin) {
    const RedirectCase& c = GetParam();
    TestHttpServer other; // the same host on another port is another origin
    const QString target = (c.toOtherOrigin ? other.baseUrl() : server.baseUrl()) + "/landed";
    server.respond("/start", CannedResponse::redirect(c.status, target.toUtf8()));
    // Both servers would answer at the target, so a redirect followed by mistake ends in a
    // recorded request and not in some unrelated error.
    server.respond("/landed", CannedResponse::json("{\"ok\":1}"));
    other.respond("/landed", CannedResponse::json("{\"ok\":1}"));

    const HttpResponse response = fetch(server.baseUrl(), "/start", c.credentialed);

    const TestHttpServer& landing = c.toOtherOrigin ? other : server;
    EXPECT_EQ(landing.requestsTo("/landed").size(), c.followed ? 1 : 0);
    if (c.followed) {
        EXPECT_EQ(response.error, "");
        EXPECT_EQ(response.body, "{\"ok\":1}");
        return;
    }
    EXPECT_EQ(response.error, "服务重定向到其他地址");
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_TRUE(other.requests().isEmpty()) << "the token reached the other host";
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// hence the row names without spaces.
INSTANTIATE_TEST_SUITE_P(Redirects, HttpRedirectTest, ::testing::ValuesIn(kRedirectCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The origin is checked at each hop, not just the first: the step to /next stays at home and is
// followed, the one after it is refused.
TEST_F(HttpClientTest, AChainOfRedirectsCannotWalkTheCredentialAway) {
    TestHttpServer other;
    server.respond("/start", CannedResponse::redirect(307, server.baseUrl().toUtf8() + "/next"));
    server.respond("/next", CannedResponse::redirect(302, other.baseUrl().toUtf8() + "/landed"));
    EXPECT_EQ(fetch(server.baseUrl(), "/start", true).error, "服务重定向到其他地址");
    EXPECT_EQ(server.requestsTo("/next").size(), 1);
    EXPECT_TRUE(other.requests().isEmpty());
}

// Every service that sends the user's credentials refuses a redirect to another host.
TEST_F(HttpClientTest, KeyedServicesRefuseRedirectsToAnotherOrigin) {
    const struct {
        const char* service;
        QStringList credentials;
    } cases[] = {
        {"baidu", {"baiduAppID", "baiduAppKey"}},
        {"youdao", {"youdaoAppID", "youdaoAppKey"}},
        {"volcengine", {"volcengineAccessKeyID", "volcengineSecretAccessKey"}},
        {"niutrans", {"niutransApiKey"}},
        {"caiyun", {"caiyunToken"}},
    };
    TestHttpServer other;
    other.respondToOtherPaths(CannedResponse::json("{}"));
    // Answers whatever path a service asks for, so the test need not know the endpoints. It has to
    // be set again after each clear() below.
    server.respondToOtherPaths(CannedResponse::redirect(307, other.baseUrl().toUtf8() + "/stolen"));
    for (const auto& c : cases) {
        for (const QString& key : c.credentials)
            setPreference(key, "secret-" + key);
        const ServiceReply reply = translate(c.service, "hello", "英语", "中文");
        EXPECT_EQ(reply.error, "服务重定向到其他地址") << c.service;
        EXPECT_EQ(server.requests().size(), 1) << c.service;
        EXPECT_TRUE(other.requests().isEmpty()) << c.service;
        server.clear();
        server.respondToOtherPaths(
            CannedResponse::redirect(307, other.baseUrl().toUtf8() + "/stolen"));
    }
}

TEST(BuildUrlTest, QueryValuesSurviveTheRoundTripInOrder) {
    // Each text breaks if a character goes out unescaped. With "a&b=c" the query would split into
    // q=a, b=c and z=1, three items where two are expected; a bare "#" would end the query early,
    // and a bare "+" may be read as a space.
    const QString texts[] = {"C++", "a&b=c", "100% sure", "中文 text", "?#/", "~-._"};
    for (const QString& text : texts) {
        const QUrl url = buildUrl(QUrl("http://127.0.0.1:8080"), "/p", {{"q", text}, {"z", "1"}});
        QByteArray buffer = "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                            " HTTP/1.1\r\n\r\n";
        RecordedRequest request;
        ASSERT_TRUE(TestHttpServer::takeRequest(buffer, request));
        ASSERT_EQ(request.query.size(), 2) << text.toStdString();
        EXPECT_EQ(request.query[0], std::make_pair(QString("q"), text));
        EXPECT_EQ(request.query[1], std::make_pair(QString("z"), QString("1")));
    }
}

TEST(ServiceEndpointTest, HostHeaderCarriesThePortOnlyWhenItIsNotTheDefault) {
    // 443 is the default for https and is dropped even when written out. An IPv6 host keeps its
    // brackets, which separate it from the port.
    const struct {
        const char* url;
        const char* host;
    } cases[] = {
        {"https://translate.volcengineapi.com", "translate.volcengineapi.com"},
        {"https://translate.volcengineapi.com:443", "translate.volcengineapi.com"},
        {"http://127.0.0.1:8080", "127.0.0.1:8080"},
        {"http://[::1]:81", "[::1]:81"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostHeader(QUrl(c.url)), c.host) << c.url;
}

} // namespace
