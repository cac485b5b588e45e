/*
 * Sends the text as a form-encoded POST to the "yandex" endpoint and joins the strings in the
 * reply's "text" field into the result.
 */
#include "translation/services/translation/yandex.h"

#include <QUuid>

const LanguageTable& YandexTranslation::languageTable() {
    // Automatic detection has an empty code, so choosing it as the source sends "source_lang="
    // with no value.
    static const LanguageTable table{
        {"自动", ""},       {"中文", "zh"},         {"英语", "en"},     {"日语", "ja"},
        {"韩语", "ko"},     {"法语", "fr"},         {"西班牙语", "es"}, {"俄语", "ru"},
        {"德语", "de"},     {"意大利语", "it"},     {"土耳其语", "tr"}, {"葡萄牙语", "pt"},
        {"越南语", "vi"},   {"印度尼西亚语", "id"}, {"泰语", "th"},     {"马来语", "ms"},
        {"阿拉伯语", "ar"}, {"印地语", "hi"},
    };
    return table;
}

void YandexTranslation::_translate(const QString& text, const QString& source,
                                   const QString& target, ServiceCallback done) {
    // Id128 gives 32 hexadecimal digits without braces or hyphens; each request makes a new one
    // and appends "-0-0" to form its id.
    const QString sid = QUuid::createUuid().toString(QUuid::Id128);
    HttpRequest request;
    request.method = "POST";
    request.url =
        buildUrl(_endpoint(QStringLiteral("yandex")), QStringLiteral("/api/v1/tr.json/translate"),
                 {{"id", sid + QStringLiteral("-0-0")}, {"srv", "android"}});
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // Each value is percent-encoded so that it cannot break the form apart: the text "a&b" goes
    // out as "a%26b".
    request.body = "source_lang=" + QUrl::toPercentEncoding(source) +
                   "&target_lang=" + QUrl::toPercentEncoding(target) +
                   "&text=" + QUrl::toPercentEncoding(text);
    _sendForJson(
        _client(), request,
        [](const nlohmann::json& reply) { return joinStrings(reply.at("text")); }, done);
}
