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
        TestHttpProxy proxy;
        server.clear();
        server.respond(kGooglePath, CannedResponse::json(kGoogleReply));
        setPreference("useProxy", c.useProxy);
        setPreference("proxyAddress", c.setAddress ? proxy.address() : QString());

        EXPECT_EQ(translate("google", "good", "英语", "中文").answer, "好") << c.name;

        const RecordedRequest request = server.requestsTo(kGooglePath).value(0);
        EXPECT_EQ(proxy.requests().size(), c.proxied ? 1 : 0) << c.name;
        if (c.proxied) {
            EXPECT_TRUE(
                proxy.requests()[0].target.startsWith(server.baseUrl().toLatin1() + kGooglePath))
                << proxy.requests()[0].target.toStdString();
            EXPECT_EQ(request.header("User-Agent"), "curl/7.77.0") << c.name;
        } else {
            EXPECT_NE(request.header("User-Agent"), "curl/7.77.0") << c.name;
        }
    }
}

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
        SetUp();
        setPreference("useProxy", true);
        setPreference(c.key, c.value);
        const ServiceReply reply = translate("google", "good", "英语", "中文");
        EXPECT_FALSE(reply.error.isEmpty()) << c.name;
        EXPECT_TRUE(server.requests().isEmpty()) << c.name;
    }
}

TEST_F(HttpClientTest, TimesOutAgainstAServerThatNeverAnswers) {
    setRequestTimeout(std::chrono::milliseconds(300));
    server.respond("/hang", CannedResponse::hang());
    auto client = initClient();
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.url = buildUrl(QUrl(server.baseUrl()), "/hang", {});
    client->send(request, [&](const HttpResponse& r) { response = r; });
    ASSERT_TRUE(waitUntil([&] { return response.has_value(); }));
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(response->error.contains("network error")) << response->error.toStdString();
}

TEST(BuildUrlTest, QueryValuesSurviveTheRoundTripInOrder) {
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
