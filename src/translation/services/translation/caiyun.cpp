/*
 * Posts the text as JSON under the user's token and reads the translation from a single string in
 * the reply. The token is read first, and the request is built in that callback.
 */
#include "translation/services/translation/caiyun.h"

const LanguageTable& CaiyunTranslation::languageTable() {
    static const LanguageTable table{
        {"自动", "auto"}, {"中文", "zh"}, {"英语", "en"}, {"日语", "ja"}};
    return table;
}

void CaiyunTranslation::_translate(const QString& text, const QString& source,
                                   const QString& target, ServiceCallback done) {
    const auto client = _client();
    const QUrl endpoint = _endpoint(QStringLiteral("caiyun"));
    _readCredentials({QStringLiteral("caiyunToken")}, [=](const QStringList& credentials) {
        nlohmann::ordered_json body;
        body["source"] = text.toStdString();
        // Both languages travel in one field, joined by the digit 2: English to Chinese is
        // `en2zh`, and detection to Japanese is `auto2ja`.
        body["trans_type"] = (source + QLatin1Char('2') + target).toStdString();
        body["request_id"] = "lex";
        body["detect"] = "true";
        HttpRequest request;
        request.credentialed = true;
        request.method = "POST";
        request.url = buildUrl(endpoint, QStringLiteral("/v1/translator"), {});
        // The header value is the word `token`, a space and the credential.
        request.headers = {{"content-type", "application/json"},
                           {"x-authorization", "token " + credentials[0].toUtf8()}};
        request.body = QByteArray::fromStdString(body.dump());
        _sendForJson(
            client, request,
            [](const nlohmann::json& reply) { return jsonString(reply.at("target")); }, done);
    });
}
