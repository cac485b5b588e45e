/*
 * Checks what each translation service puts on the wire and how it reads the reply, with a local
 * server in the place of the real one. ServiceWireTest is driven by a table: a WireCase sets the
 * credentials, registers one canned reply, translates and compares the recorded request with the
 * expected one. Values that change from call to call are only marked there, and the signature
 * tests recompute them from what the server received. The remaining tests cover where credentials
 * may go, languages a service lacks, and failures. A reply must be registered before translate()
 * is called, and requests are read after it returns.
 */
#include "translation/global.h"
#include "translation/services/translation/deepl_free.h"
#include "translation/services/translation/volcengine.h"
#include "translation/support/translation_fixture.h"
#include "utils/keychain.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <nlohmann/json.hpp>

namespace {

// Stands for a value that differs in each call, such as a salt or a signature. The parameter must
// still be present and in its place.
const QString kAny = QStringLiteral("<any>");

struct WireCase {
    const char* name;
    QString service;
    // Preference keys with their values, set before the call. Empty for the services that need no
    // key.
    QList<std::pair<QString, QString>> credentials;
    QString text;
    QString from;
    QString to;
    QByteArray path;
    CannedResponse response;
    QByteArray method;
    // Compared in order and in decoded form, after the items that fixedQuery accounts for.
    QList<std::pair<QString, QString>> query; // kAny: any value
    QByteArray fixedQuery;                    // expected start of the raw query
    QList<std::pair<QByteArray, QByteArray>> headers;
    // No value means the body is not compared; an empty array means the body must be empty. The
    // two are easy to mix up when adding a row.
    std::optional<QByteArray> body;
    QString answer;
};

// GoogleTest finds this by argument type and prints the case name. Without it a failure would dump
// the bytes of the structure.
void PrintTo(const WireCase& c, std::ostream* os) {
    *os << c.name;
}

// Our headers must arrive in the order we set them (other headers may sit in between).
void expectHeadersInOrder(const RecordedRequest& request,
                          const QList<std::pair<QByteArray, QByteArray>>& expected) {
    // Where the search for the next header begins. It moves just past each match, so a header that
    // arrives before its predecessor is not found. After a miss it stays put, and the remaining
    // headers are still checked.
    qsizetype from = 0;
    for (const auto& [name, value] : expected) {
        bool found = false;
        for (qsizetype i = from; i < request.headers.size(); ++i) {
            // The comparison is case-sensitive, so the tables must spell a name as the service
            // sends it: "Content-Type" for volcengine, "content-type" for caiyun.
            if (request.headers[i].first == name) {
                EXPECT_EQ(request.headers[i].second.toStdString(), value.toStdString())
                    << name.toStdString();
                from = i + 1;
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << "header " << name.toStdString() << " missing or out of order";
    }
}

void expectQuery(const RecordedRequest& request, const QList<std::pair<QString, QString>>& query,
                 qsizetype skip) {
    // The exact count also catches parameters nobody expects. A failure here leaves only this
    // helper, before the indexing below, and the calling test goes on.
    ASSERT_EQ(request.query.size(), skip + query.size()) << request.rawQuery.toStdString();
    for (qsizetype i = 0; i < query.size(); ++i) {
        EXPECT_EQ(request.query[skip + i].first, query[i].first);
        if (query[i].second != kAny) {
            EXPECT_EQ(request.query[skip + i].second, query[i].second)
                << query[i].first.toStdString();
        }
    }
}

// Holds the characters that careless encoding damages: plus, space, ampersand, equals, percent and
// non-ASCII letters. The parsed query must give it back unchanged.
const QString kTricky = QStringLiteral("C++ & a=b 100% 中文");

class ServiceWireTest : public TranslationFixture,
                        public ::testing::WithParamInterface<WireCase> {};

TEST_P(ServiceWireTest, SendsTheServiceWireFormatAndReadsItsReply) {
    const WireCase& c = GetParam();
    for (const auto& [key, value] : c.credentials)
        setPreference(key, value);
    server.respond(c.path, c.response);

    const ServiceReply reply = translate(c.service, c.text, c.from, c.to);

    EXPECT_EQ(reply.error, QString());
    EXPECT_EQ(reply.answer, c.answer);
    const auto requests = server.requestsTo(c.path);
    ASSERT_EQ(requests.size(), 1);
    const RecordedRequest& request = requests.front();
    EXPECT_EQ(request.method, c.method);
    // Counts the items in the fixed start of the query, so that expectQuery() can skip them.
    // "Action=TranslateText&Version=2020-06-01" has one "&" and gives 2. The empty case is handled
    // apart because the formula would give 1 for it.
    const qsizetype fixedItems = c.fixedQuery.isEmpty() ? 0 : c.fixedQuery.count('&') + 1;
    EXPECT_TRUE(request.rawQuery.startsWith(c.fixedQuery)) << request.rawQuery.toStdString();
    expectQuery(request, c.query, fixedItems);
    expectHeadersInOrder(request, c.headers);
    if (c.body) {
        EXPECT_EQ(request.body.toStdString(), c.body->toStdString());
    }
}

// Replies in several parts show how the answer is put together: baidu, youdao, volcengine and
// yandex join them without a separator, while the google case expects the first segment alone. The
// niutrans key is stored with spaces around it and must be sent without them, and its reply must
// be read as JSON although it is labelled text/html. The deeplFree body is left open because its
// id and timestamp vary; tests further down check it.
INSTANTIATE_TEST_SUITE_P(
    Services, ServiceWireTest,
    ::testing::Values(
        WireCase{
            "baidu",
            "baidu",
            {{"baiduAppID", "app-1"}, {"baiduAppKey", "baidu-secret"}},
            kTricky,
            "自动",
            "中文",
            "/api/trans/vip/translate",
            CannedResponse::json(R"({"from":"en","trans_result":[{"dst":"甲"},{"dst":"乙"}]})"),
            "GET",
            {{"q", kTricky},
             {"from", "auto"},
             {"to", "zh"},
             {"appid", "app-1"},
             {"salt", kAny},
             {"sign", kAny}},
            {},
            {},
            QByteArray(),
            "甲乙"},
        WireCase{"youdao",
                 "youdao",
                 {{"youdaoAppID", "yd-app"}, {"youdaoAppKey", "youdao-secret"}},
                 kTricky,
                 "英语",
                 "日语",
                 "/api",
                 CannedResponse::json(R"({"errorCode":"0","translation":["こん","にちは"]})"),
                 "POST",
                 {{"q", kTricky},
                  {"from", "en"},
                  {"to", "ja"},
                  {"appKey", "yd-app"},
                  {"salt", kAny},
                  {"sign", kAny},
                  {"signType", "v3"},
                  {"curtime", kAny}},
                 {},
                 {},
                 QByteArray(),
                 "こんにちは"},
        WireCase{"volcengine",
                 "volcengine",
                 {{"volcengineAccessKeyID", "AKID"}, {"volcengineSecretAccessKey", "volc-secret"}},
                 "hello",
                 "自动",
                 "中文",
                 "/",
                 CannedResponse::json(
                     R"({"TranslationList":[{"Translation":"你"},{"Translation":"好"}]})"),
                 "POST",
                 {},
                 "Action=TranslateText&Version=2020-06-01",
                 {{"Content-Type", "application/json; charset=utf-8"}},
                 QByteArray(R"({"SourceLanguage":"","TargetLanguage":"zh","TextList":["hello"]})"),
                 "你好"},
        WireCase{"niutrans",
                 "niutrans",
                 {{"niutransApiKey", " niu-key "}},
                 kTricky,
                 "英语",
                 "中文",
                 "/NiuTransServer/translation",
                 CannedResponse::make(200, R"({"tgt_text":"你好"})", "text/html",
                                      CannedResponse::Kind::reply),
                 "POST",
                 {{"from", "en"}, {"to", "zh"}, {"apikey", "niu-key"}, {"src_text", kTricky}},
                 {},
                 {},
                 QByteArray(),
                 "你好"},
        WireCase{
            "caiyun",
            "caiyun",
            {{"caiyunToken", "cy-token"}},
            "say \"hi\"",
            "自动",
            "中文",
            "/v1/translator",
            CannedResponse::json(R"({"target":"说嗨"})"),
            "POST",
            {},
            {},
            {{"content-type", "application/json"}, {"x-authorization", "token cy-token"}},
            QByteArray(
                R"({"source":"say \"hi\"","trans_type":"auto2zh","request_id":"lex","detect":"true"})"),
            "说嗨"},
        WireCase{
            "google",
            "google",
            {},
            kTricky,
            "自动",
            "中文",
            "/translate_a/single",
            CannedResponse::json(R"([[["你好。","Hello.",null],["世界","World",null]],null,"en"])"),
            "GET",
            {{"client", "gtx"},
             {"sl", "auto"},
             {"tl", "zh-CN"},
             {"hl", "zh-CN"},
             {"ie", "UTF-8"},
             {"oe", "UTF-8"},
             {"otf", "1"},
             {"ssel", "0"},
             {"tsel", "0"},
             {"kc", "7"},
             {"q", kTricky}},
            "dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss&dt=t",
            {{"content-type", "application/json"}},
            QByteArray(),
            "你好。"},
        WireCase{
            "yandex",
            "yandex",
            {},
            kTricky,
            "自动",
            "英语",
            "/api/v1/tr.json/translate",
            CannedResponse::json(R"({"code":200,"text":["Hel","lo"]})"),
            "POST",
            {{"id", kAny}, {"srv", "android"}},
            {},
            {{"Content-Type", "application/x-www-form-urlencoded"}},
            "source_lang=&target_lang=en&text=C%2B%2B%20%26%20a%3Db%20100%25%20%E4%B8%AD%E6%96%87",
            "Hello"},
        WireCase{"volcengineFree",
                 "volcengineFree",
                 {},
                 "hello",
                 "英语",
                 "中文",
                 "/crx/translate/v1/",
                 CannedResponse::json(R"({"translation":"你好","detected_language":"en"})"),
                 "POST",
                 {},
                 {},
                 {{"Content-Type", "application/json"}},
                 QByteArray(R"({"source_language":"en","target_language":"zh","text":"hello"})"),
                 "你好"},
        WireCase{"deeplFree",
                 "deeplFree",
                 {},
                 "hello",
                 "英语",
                 "德语",
                 "/jsonrpc",
                 CannedResponse::json(R"({"jsonrpc":"2.0","result":{"texts":[{"text":"Hallo"}]}})"),
                 "POST",
                 {},
                 {},
                 {{"Content-Type", "application/json"}},
                 std::nullopt,
                 "Hallo"}),
    [](const ::testing::TestParamInfo<WireCase>& test) { return std::string(test.param.name); });

using ServiceSignatureTest = TranslationFixture;

TEST_F(ServiceSignatureTest, BaiduSignsIdTextSaltAndSecretAndNeverSendsTheSecret) {
    setPreference("baiduAppID", "app-1");
    // The blanks and the line break around the key must be gone before signing, as the expected
    // hash below uses the bare key.
    setPreference("baiduAppKey", "  baidu-secret\n");
    server.respond("/api/trans/vip/translate", CannedResponse::json(R"({"trans_result":[]})"));
    translate("baidu", kTricky, "英语", "中文");
    const RecordedRequest request = server.requestsTo("/api/trans/vip/translate").value(0);
    // Returns the decoded value of the first parameter with that name, or an empty string if there
    // is none.
    const auto value = [&](const QString& key) {
        for (const auto& [k, v] : request.query)
            if (k == key)
                return v;
        return QString();
    };
    // The salt is chosen anew by the service, so it is read back from the request and put into the
    // expected signature.
    const QString salt = value("salt");
    bool numeric = false;
    salt.toLongLong(&numeric);
    EXPECT_TRUE(numeric) << salt.toStdString();
    // The text enters the hash as typed, not in its percent-encoded form. This is why kTricky is
    // used: the two forms differ for it.
    const QByteArray expected =
        QCryptographicHash::hash(("app-1" + kTricky + salt + "baidu-secret").toUtf8(),
                                 QCryptographicHash::Md5)
            .toHex();
    EXPECT_EQ(value("sign").toStdString(), expected.toStdString());
    EXPECT_FALSE(request.rawQuery.contains("baidu-secret"));
}

// Texts over 20 UTF-16 code units are signed by their first ten, their length and their last ten.
TEST_F(ServiceSignatureTest, YoudaoSignsShortTextsWholeAndLongOnesByTheirEnds) {
    setPreference("youdaoAppID", "yd-app");
    setPreference("youdaoAppKey", "youdao-secret");
    server.respond("/api", CannedResponse::json(R"({"translation":["x"]})"));
    // The first text has 20 units and is signed whole. The second has 21: "abcdefghij", then "21",
    // then the last ten, "123456789K". In the third, ten Chinese characters, nine digits and two
    // units for the emoji make 21 as well, so "21" is followed by "23456789👍". Counting whole
    // characters would give 20 and sign the text whole.
    const struct {
        QString text;
        QString signedInput;
    } cases[] = {
        {"abcdefghij0123456789", "abcdefghij0123456789"},
        {"abcdefghij0123456789K", "abcdefghij21123456789K"},
        // 👍 is two code units: 21 in all, cut inside neither end.
        {"中文中文中文中文中文123456789👍", "中文中文中文中文中文2123456789👍"},
    };
    for (const auto& c : cases) {
        server.clear();
        server.respond("/api", CannedResponse::json(R"({"translation":["x"]})"));
        translate("youdao", c.text, "英语", "中文");
        const RecordedRequest request = server.requestsTo("/api").value(0);
        QHash<QString, QString> q;
        for (const auto& [k, v] : request.query)
            q.insert(k, v);
        // The order of the parts matters: id, shortened text, salt, time, secret. Salt and time
        // come from the request itself, because the service picks them at the moment of the call.
        const QByteArray expected =
            QCryptographicHash::hash(
                ("yd-app" + c.signedInput + q["salt"] + q["curtime"] + "youdao-secret").toUtf8(),
                QCryptographicHash::Sha256)
                .toHex();
        EXPECT_EQ(q["sign"].toStdString(), expected.toStdString()) << c.text.toStdString();
        // Ten digits are seconds since 1970; milliseconds would have thirteen.
        EXPECT_EQ(q["curtime"].size(), 10);
        // Although the method is POST, the parameters travel in the query and the body stays
        // empty.
        EXPECT_TRUE(request.body.isEmpty());
        EXPECT_FALSE(request.rawQuery.contains("youdao-secret"));
    }
}

TEST_F(ServiceSignatureTest, VolcengineSignatureMatchesAnIndependentComputation) {
    // A fixed time makes the signature repeatable. The 123 ms must vanish: the expected date ends
    // at the second, 083015Z.
    const QDateTime now(QDate(2024, 5, 1), QTime(8, 30, 15, 123), QTimeZone::utc());
    const VolcengineSignedHeaders headers = signVolcengineRequest(
        "AKTEST", "secretKEY", "translate.volcengineapi.com",
        R"({"SourceLanguage":"en","TargetLanguage":"zh","TextList":["hello"]})", now);
    EXPECT_EQ(headers.xDate, "20240501T083015Z");
    EXPECT_EQ(headers.bodyHash, "ec34e229017f20f239759878539e5b43802ac45d2329c4b7b0d9439e0ef8b7af");
    // The expected text is written out in full and not computed, so a mistake in the signing code
    // cannot hide by appearing on both sides. The scope after the key id repeats the day of the
    // request, 20240501.
    EXPECT_EQ(headers.authorization.toStdString(),
              "HMAC-SHA256 Credential=AKTEST/20240501/cn-north-1/translate/request, "
              "SignedHeaders=content-type;host;x-content-sha256;x-date, "
              "Signature=601f4dc5930edf3eb7e8104754f91931847dc671877c5ec60708d1861392af6f");
}

TEST_F(ServiceSignatureTest, VolcengineSignsExactlyTheHostHeaderAndBodyItSends) {
    setPreference("volcengineAccessKeyID", "AKID");
    setPreference("volcengineSecretAccessKey", "volc-secret");
    server.respond("/", CannedResponse::json(R"({"TranslationList":[{"Translation":"好"}]})"));
    ASSERT_EQ(translate("volcengine", "hello", "英语", "中文").answer, "好");
    const RecordedRequest request = server.requestsTo("/").value(0);
    // The port belongs in the header because it is not the default one. If the signed host lacked
    // it, the two would disagree and the signature would not match.
    EXPECT_EQ(request.header("Host"), "127.0.0.1:" + QByteArray::number(server.port()));
    // The T and Z are quoted in the format and count as plain letters, so the parsed time is taken
    // as local.
    const QDateTime sent = QDateTime::fromString(QString::fromLatin1(request.header("X-Date")),
                                                 "yyyyMMdd'T'HHmmss'Z'");
    ASSERT_TRUE(sent.isValid());
    // Signs again with the host, body and time that arrived. Only the date and time fields are
    // reused and declared as UTC; passing the parsed value as it is would shift the time by the
    // local offset.
    const VolcengineSignedHeaders expected =
        signVolcengineRequest("AKID", "volc-secret", request.header("Host"), request.body,
                              QDateTime(sent.date(), sent.time(), QTimeZone::utc()));
    EXPECT_EQ(request.header("Authorization"), expected.authorization);
    EXPECT_EQ(request.header("X-Content-Sha256"), expected.bodyHash);
    EXPECT_FALSE(request.headers.contains({"Authorization", "volc-secret"}));
}

TEST(DeeplRequestTest, TimestampMovesUpToTheNextMultipleOfTheLetterICountPlusOne) {
    // With n as the number of "i" plus one, the result is now - now % n + n. For "mini" n is 3:
    // 1000 - 1 + 3 = 1002, and 999 - 0 + 3 = 1002 as well. Without an "i" the time is left alone.
    const struct {
        qint64 now;
        const char* text;
        qint64 expected;
    } cases[] = {
        {1000, "hello", 1000}, // no "i": the time as read
        {1000, "hi", 1002},    // n = 2
        {1000, "mini", 1002},  // n = 3: next multiple of 3 above 1000
        {999, "mini", 1002},   // already a multiple of 3: still moves up by 3
        {1000, "Iİ", 1000},    // only the lower-case Latin letter counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(deeplTimestamp(c.now, QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(DeeplRequestTest, SpacingAroundMethodDependsOnTheId) {
    // The third id meets neither condition: 100000005 % 29 is 1 and 100000003 % 13 is 12. So it
    // gets no space before the colon.
    const struct {
        qint64 id;
        const char* method;
    } cases[] = {
        {100002000, R"("method" : "LMT_handle_texts")"}, // (id + 5) % 29 == 0
        {100012000, R"("method" : "LMT_handle_texts")"}, // (id + 3) % 13 == 0
        {100000000, R"("method": "LMT_handle_texts")"},
    };
    for (const auto& c : cases) {
        const QByteArray body = deeplRequestBody("hi", "auto", "ZH", c.id, 42);
        EXPECT_TRUE(body.contains(c.method)) << body.toStdString();
        // The body is compared as text, because a JSON parser would accept either spacing and
        // ignore the order of the keys.
        const QByteArray expected =
            R"({"jsonrpc":"2.0",)" + QByteArray(c.method) +
            R"(,"params":{"splitting":"newlines","lang":{"source_lang_user_selected":"auto","target_lang":"ZH"},"texts":[{"text":"hi","requestAlternatives":0}],"timestamp":42},"id":)" +
            QByteArray::number(c.id) + "}";
        EXPECT_EQ(body.toStdString(), expected.toStdString());
    }
}

TEST_F(ServiceSignatureTest, DeeplSendsAnIdAndTimestampThatFollowTheRules) {
    server.respond("/jsonrpc", CannedResponse::json(R"({"result":{"texts":[{"text":"x"}]}})"));
    // The id is picked by the service, so this test checks the rules it must obey and not a fixed
    // value.
    translate("deeplFree", "mini iii", "自动", "中文");
    const QByteArray body = server.requestsTo("/jsonrpc").value(0).body;
    const auto json = nlohmann::json::parse(body.toStdString());
    const qint64 id = json.at("id").get<qint64>();
    EXPECT_EQ(id % 1000, 0);
    EXPECT_GE(id, 100000000);
    EXPECT_LE(id, 199998000);
    EXPECT_EQ(json.at("params").at("timestamp").get<qint64>() % 6, 0); // five "i": n = 6
    EXPECT_EQ(json.at("params").at("lang").at("source_lang_user_selected"), "auto");
    // Works out from the id that was sent which spacing the body must have. The raw body is
    // searched, as the parsed JSON no longer knows about spaces.
    const bool both = (id + 5) % 29 == 0 || (id + 3) % 13 == 0;
    EXPECT_TRUE(body.contains(both ? R"("method" : ")" : R"("method": ")"));
}

TEST_F(ServiceSignatureTest, YandexSendsA32DigitHexIdEndingInZeroZero) {
    server.respond("/api/v1/tr.json/translate", CannedResponse::json(R"({"text":["x"]})"));
    translate("yandex", "hello", "英语", "中文");
    // The id is the first query item. If no request arrived, value(0) yields an empty string,
    // which fails the pattern below.
    const QString id =
        server.requestsTo("/api/v1/tr.json/translate").value(0).query.value(0).second;
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}-0-0$").match(id).hasMatch()) << id.toStdString();
}

TEST_F(ServiceSignatureTest, BingFetchesAFreshTokenThenTranslatesWithIt) {
    server.respond("/translate/auth", CannedResponse::text("tok-123"));
    server.respond("/translate",
                   CannedResponse::json(R"([{"translations":[{"text":"你好","to":"zh-Hans"}]}])"));
    // Translating twice is what shows that the token is fetched anew: a cached one would leave a
    // single token request.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(translate("bing", "hello", "自动", "中文").answer, "你好");

    const auto tokens = server.requestsTo("/translate/auth");
    ASSERT_EQ(tokens.size(), 2); // nothing is cached between translations
    EXPECT_EQ(tokens[0].method, "GET");
    EXPECT_TRUE(tokens[0].header("User-Agent").contains("Edg/113.0.1774.42"));
    const RecordedRequest request = server.requestsTo("/translate").value(0);
    EXPECT_EQ(request.method, "POST");
    expectQuery(request,
                {{"from", ""},
                 {"to", "zh-Hans"},
                 {"api-version", "3.0"},
                 {"includeSentenceLength", "true"}},
                0);
    EXPECT_EQ(request.body, R"([{"Text":"hello"}])");
    // The token from the first reply must come back in the authorization header, and the agent
    // must be the same one that fetched the token.
    expectHeadersInOrder(
        request,
        {{"accept", "*/*"},
         {"accept-language", "zh-TW,zh;q=0.9,ja;q=0.8,zh-CN;q=0.7,en-US;q=0.6,en;q=0.5"},
         {"authorization", "Bearer tok-123"},
         {"cache-control", "no-cache"},
         {"content-type", "application/json"},
         {"pragma", "no-cache"},
         {"sec-ch-ua", R"(""Microsoft Edge";v="113", "Chromium";v="113", "Not-A.Brand";v="24")"},
         {"sec-ch-ua-mobile", "?0"},
         {"sec-ch-ua-platform", "\"Windows\""},
         {"sec-fetch-dest", "empty"},
         {"sec-fetch-mode", "cors"},
         {"sec-fetch-site", "cross-site"},
         {"Referer", "https://github.com/"},
         {"Referrer-Policy", "strict-origin-when-cross-origin"},
         {"User-Agent", tokens[0].header("User-Agent")}});
}

TEST_F(ServiceSignatureTest, BingStopsWhenTheTokenRequestFails) {
    // With status 500 there is no usable token, so the call has to end with an error and must not
    // go on to the translation request.
    server.respond("/translate/auth", CannedResponse::json("{}", 500));
    const ServiceReply reply = translate("bing", "hello", "英语", "中文");
    EXPECT_FALSE(reply.error.isEmpty());
    EXPECT_TRUE(server.requestsTo("/translate").isEmpty());
}

TEST_F(ServiceSignatureTest, TheBingTokenNeverFollowsARedirectToAnotherOrigin) {
    // Loopback too, but another origin: what a hostile service would send the token to.
    TestHttpServer elsewhere(QHostAddress("127.0.0.2"));
    ASSERT_TRUE(elsewhere.baseUrl().startsWith("http://127.0.0.2:"));
    // The other server offers a well-formed translation on purpose. If the redirect were followed,
    // it would turn up as the answer and as a recorded request.
    elsewhere.respondToOtherPaths(
        CannedResponse::json(R"([{"translations":[{"text":"不该到这里","to":"zh-Hans"}]}])"));
    // Clients commonly turn a POST into a GET on 302, while 307 and 308 keep method and body. The
    // refusal must not depend on that.
    for (const int status : {302, 307, 308}) {
        SCOPED_TRACE(status);
        server.clear();
        server.respond("/translate/auth", CannedResponse::text("tok-123"));
        server.respond("/translate", CannedResponse::redirect(status, elsewhere.baseUrl().toUtf8() +
                                                                          "/translate"));
        const ServiceReply reply = translate("bing", "hello", "英语", "中文");
        EXPECT_TRUE(reply.answer.isEmpty());
        EXPECT_EQ(reply.error, "服务重定向到其他地址");
        EXPECT_EQ(server.requestsTo("/translate").size(), 1);
        EXPECT_TRUE(elsewhere.requests().isEmpty());
    }
}

TEST_F(ServiceSignatureTest, CredentialsNeverGoOverPlainHttpToAnotherHost) {
    // Every request leaves through a local proxy that records it and answers for the host, so
    // the test sees what would have gone out without any traffic beyond this machine.
    TestHttpServer proxy;
    // The one reply holds the answer field of both caiyun and niutrans, so a request that slipped
    // out would produce a visible answer.
    proxy.respondToOtherPaths(CannedResponse::json(R"({"target":"经代理","tgt_text":"经代理"})"));
    setPreference("useProxy", true);
    setPreference("proxyAddress", QStringLiteral("127.0.0.1:%1").arg(proxy.port()));
    setPreference("caiyunToken", "caiyun-SECRET");
    setPreference("niutransApiKey", "niu-SECRET");
    // The hosts come from ranges reserved for documentation. They cover a numeric address, one
    // with a port, and a name.
    const struct {
        QString service;
        QString endpoint;
        QString host;
    } cases[] = {
        {"caiyun", "caiyun", "http://192.0.2.1"},
        {"niutrans", "niutrans", "http://192.0.2.1:8080"},
        {"caiyun", "caiyun", "http://api.example"},
        {"bing", "bing", "http://192.0.2.1"},
    };
    server.respond("/translate/auth", CannedResponse::text("tok-123"));
    for (const auto& c : cases) {
        SCOPED_TRACE((c.service + " at " + c.host).toStdString());
        setPreference("serviceHosts/" + c.endpoint, c.host);
        const ServiceReply reply = translate(c.service, "hello", "英语", "中文");
        EXPECT_TRUE(reply.answer.isEmpty());
        // Only the start of the message is fixed here. It says that the address uses http and the
        // key would travel in plain text.
        EXPECT_TRUE(reply.error.startsWith("地址使用 http，密钥会以明文传输"))
            << reply.error.toStdString();
        // The Bing token request carries nothing of ours and goes to the local server.
        for (const RecordedRequest& request : proxy.requests())
            EXPECT_TRUE(request.target.contains("/translate/auth")) << request.target.data();
        // Points the service back at the local server, so that the next case starts with only its
        // own host changed.
        setPreference("serviceHosts/" + c.endpoint, server.baseUrl());
    }
    // A keyless service at such a host is sent: the refusal is about the credential.
    setPreference("serviceHosts/google", "http://192.0.2.1");
    // The answer is not looked at, since the proxy's reply is not in this service's format. What
    // counts is that the request went out.
    translate("google", "hello", "英语", "中文");
    ASSERT_FALSE(proxy.requests().isEmpty());
    EXPECT_TRUE(proxy.requests().last().target.startsWith("http://192.0.2.1/"));
}

TEST_F(ServiceSignatureTest, AKeyTheKeychainCannotTakeIsUsedWhileTheProgramRuns) {
    QString error;
    bool written = false;
    // The result arrives through a callback that writes to local variables, so the test must wait
    // for it before reading them or returning.
    writeSecret("caiyunToken", "caiyun-in-memory", [&](const QString& e) {
        error = e;
        written = true;
    });
    ASSERT_TRUE(waitUntil([&] { return written; }));
    // An empty error means the keychain stored the key, and the fallback this test is about cannot
    // be observed.
    if (error.isEmpty())
        GTEST_SKIP() << "this machine has a keychain";
    server.respond("/v1/translator", CannedResponse::json(R"({"target":"你好"})"));
    EXPECT_EQ(translate("caiyun", "hello", "英语", "中文").answer, "你好");
    EXPECT_EQ(server.requestsTo("/v1/translator").value(0).header("x-authorization"),
              "token caiyun-in-memory");
    // Writes pending settings to disk first. Otherwise the file could lack the key merely because
    // it had not been saved yet.
    prefs()->sync();
    QFile file(prefs()->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("caiyun-in-memory"));
    // Emptied, the key is gone at once.
    written = false;
    writeSecret("caiyunToken", "", [&](const QString&) { written = true; });
    ASSERT_TRUE(waitUntil([&] { return written; }));
    server.clear();
    server.respond("/v1/translator", CannedResponse::json(R"({"target":"你好"})"));
    translate("caiyun", "hello", "英语", "中文");
    // With the key emptied the request is still sent, and only the word "token" remains in the
    // header once the blank after it is trimmed.
    EXPECT_EQ(server.requestsTo("/v1/translator").value(0).header("x-authorization").trimmed(),
              "token");
}

struct UnsupportedCase {
    QString service;
    QString from;
    QString to;
};

TEST_F(ServiceSignatureTest, UnsupportedLanguagesAnswerWithoutARequest) {
    // The missing name may be on either side: niutrans has no "自动" as a source, caiyun no "繁体中文"
    // as a target. The other side is a name the service does know.
    const UnsupportedCase cases[] = {
        {"niutrans", "自动", "中文"},         {"caiyun", "英语", "繁体中文"},
        {"deeplFree", "英语", "繁体中文"},    {"yandex", "英语", "繁体中文"},
        {"bing", "英语", "蒙古语（西里尔）"}, // full-width parentheses are not the key
        {"google", "克林贡语", "中文"},       {"volcengineFree", "英语", "粤语"},
    };
    setPreference("niutransApiKey", "k");
    for (const auto& c : cases) {
        const ServiceReply reply = translate(c.service, "hello", c.from, c.to);
        // A missing language is reported as the answer itself, and the error stays empty. Code
        // that only looks at the error will take it for a normal result.
        EXPECT_EQ(reply.answer, kUnsupportedLanguage) << c.service.toStdString();
        EXPECT_EQ(reply.error, QString());
    }
    // Checked once after the loop. The server is not cleared in between, so this covers the seven
    // cases together.
    EXPECT_TRUE(server.requests().isEmpty());
}

struct FailureCase {
    const char* name;
    CannedResponse response;
};

// The API key travels in the query, so it must not leak into the error either.
TEST_F(ServiceSignatureTest, FailuresEndTheCallWithAnErrorThatHoldsNoSecret) {
    // The failures come from different layers: an HTTP status, a valid reply without the expected
    // field or with a number in it, text that is not JSON, and a connection that breaks or stays
    // silent. Each must end in an error and an empty answer.
    const FailureCase cases[] = {
        {"refused", CannedResponse::json(R"({"error_code":"10000"})", 401)},
        {"server error", CannedResponse::json("oops", 500)},
        {"other shape", CannedResponse::json(R"({"error_code":"13001","error_msg":"x"})")},
        {"wrong type", CannedResponse::json(R"({"tgt_text":42})")},
        {"not json", CannedResponse::text("<html>busy</html>")},
        {"broken connection", CannedResponse::drop()},
        {"hung server", CannedResponse::hang()},
    };
    setPreference("niutransApiKey", "niu-SECRET-key");
    // Lets the hung server case end after half a second.
    setRequestTimeout(std::chrono::milliseconds(500));
    for (const auto& c : cases) {
        server.clear();
        server.respond("/NiuTransServer/translation", c.response);
        const ServiceReply reply = translate("niutrans", "hello", "英语", "中文");
        EXPECT_TRUE(reply.answer.isEmpty()) << c.name;
        EXPECT_FALSE(reply.error.isEmpty()) << c.name;
        // The key contains "SECRET" so that even a part of it would be noticed. The next check
        // keeps out the server's address, and with it a quoted request URL, whose query holds the
        // key.
        EXPECT_FALSE(reply.error.contains("SECRET")) << c.name << ": " << reply.error.toStdString();
        EXPECT_FALSE(reply.error.contains("127.0.0.1")) << c.name;
    }
}

} // namespace
