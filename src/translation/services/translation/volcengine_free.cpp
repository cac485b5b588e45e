/*
 * Posts the text and the two language codes as one JSON object to the "volcengineFree" endpoint
 * and takes the answer from the reply's "translation" field. It reads no credentials first, so the
 * request goes out directly from _translate.
 */
#include "translation/services/translation/volcengine_free.h"

#include "translation/services/translation/volcengine.h"

const LanguageTable& VolcengineFreeTranslation::languageTable() {
    return VolcengineTranslation::languageTable();
}

void VolcengineFreeTranslation::_translate(const QString& text, const QString& source,
                                           const QString& target, ServiceCallback done) {
    // An ordered_json keeps insertion order, so the fields are serialised in the order they are
    // assigned here.
    nlohmann::ordered_json body;
    body["source_language"] = source.toStdString();
    body["target_language"] = target.toStdString();
    body["text"] = text.toStdString();
    HttpRequest request;
    request.method = "POST";
    request.url = buildUrl(_endpoint(QStringLiteral("volcengineFree")),
                           QStringLiteral("/crx/translate/v1/"), {});
    request.headers = {{"Content-Type", "application/json"}};
    request.body = QByteArray::fromStdString(body.dump());
    _sendForJson(
        _client(), request,
        [](const nlohmann::json& reply) { return jsonString(reply.at("translation")); }, done);
}
