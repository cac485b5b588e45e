/*
 * Translates in two chained requests: the first fetches a token as plain text, the second posts
 * the input as JSON with that token in its authorization header. Both go through one client, and
 * the second is built only inside the first one's callback, since it needs the token. Whichever
 * step ends the chain calls `done`.
 */
#include "translation/services/translation/bing.h"

namespace {

// Shared by both requests, so the token is used under the same agent string it was fetched with.
const QByteArray kBrowserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/113.0.0.0 Safari/537.36 Edg/113.0.1774.42";

} // namespace

const LanguageTable& BingTranslation::languageTable() {
    static const LanguageTable table{
        {"自动", ""},          {"中文", "zh-Hans"}, {"繁体中文", "zh-Hant"},
        {"粤语", "yue"},       {"英语", "en"},      {"日语", "ja"},
        {"韩语", "ko"},        {"法语", "fr"},      {"西班牙语", "es"},
        {"俄语", "ru"},        {"德语", "de"},      {"意大利语", "it"},
        {"土耳其语", "tr"},    {"葡萄牙语", "pt"},  {"越南语", "vi"},
        {"印尼语", "id"},      {"泰语", "th"},      {"马来语", "ms"},
        {"阿拉伯语", "ar"},    {"印地语", "hi"},    {"蒙古语(西里尔)", "mn-Cyrl"},
        {"蒙古语", "mn-Mong"}, {"高棉语", "km"},
    };
    return table;
}

void BingTranslation::_translate(const QString& text, const QString& source, const QString& target,
                                 ServiceCallback done) {
    // Both callbacks capture by value, so this client, the endpoint, the text and the codes are
    // still there when the token arrives, after this method has returned.
    const auto client = _client();
    const QUrl endpoint = _endpoint(QStringLiteral("bing"));
    HttpRequest tokenRequest;
    tokenRequest.url =
        buildUrl(_endpoint(QStringLiteral("bingAuth")), QStringLiteral("/translate/auth"), {});
    tokenRequest.headers = {{"User-Agent", kBrowserAgent}};
    // A fresh token for every translation; it lives only as long as this call.
    client->send(tokenRequest, [=](const HttpResponse& token) {
        // Without a token there is nothing to authorize the second request with, so the chain
        // stops here and passes the first request's error on unchanged.
        if (!token.error.isEmpty()) {
            done({{}, token.error});
            return;
        }
        HttpRequest request;
        // The session token is a credential like any key.
        request.credentialed = true;
        request.method = "POST";
        request.url = buildUrl(endpoint, QStringLiteral("/translate"),
                               {{"from", source},
                                {"to", target},
                                {"api-version", "3.0"},
                                {"includeSentenceLength", "true"}});
        request.headers = {
            {"accept", "*/*"},
            {"accept-language", "zh-TW,zh;q=0.9,ja;q=0.8,zh-CN;q=0.7,en-US;q=0.6,en;q=0.5"},
            {"authorization", "Bearer " + token.body},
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
            {"User-Agent", kBrowserAgent},
        };
        // The body is an array with one object per text, here just one: `[{"Text":"hello"}]`. The
        // reply is indexed the same way, hence the first `at(0)` in the extractor.
        nlohmann::ordered_json body = nlohmann::ordered_json::array();
        body.push_back({{"Text", text.toStdString()}});
        request.body = QByteArray::fromStdString(body.dump());
        _sendForJson(
            client, request,
            [](const nlohmann::json& reply) {
                // The second `at(0)` takes the first entry of `translations`; one target language
                // is asked for. A missing level throws and is reported by _sendForJson as an
                // unexpected shape.
                return jsonString(reply.at(0).at("translations").at(0).at("text"));
            },
            done);
    });
}
