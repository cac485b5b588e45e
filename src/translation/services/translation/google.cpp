/*
 * Puts the whole request, text included, into the query string and picks one string out of the
 * nested arrays of the reply. No credentials are needed, so _translate() builds the request at
 * once and leaves only the reply to a callback.
 */
#include "translation/services/translation/google.h"

const LanguageTable& GoogleTranslation::languageTable() {
    static const LanguageTable table{
        {"自动", "auto"},   {"中文", "zh-CN"},  {"繁体中文", "zh-TW"},  {"英语", "en"},
        {"日语", "ja"},     {"韩语", "ko"},     {"法语", "fr"},         {"西班牙语", "es"},
        {"俄语", "ru"},     {"德语", "de"},     {"意大利语", "it"},     {"土耳其语", "tr"},
        {"葡萄牙语", "pt"}, {"越南语", "vi"},   {"印度尼西亚语", "id"}, {"泰语", "th"},
        {"马来语", "ms"},   {"阿拉伯语", "ar"}, {"印地语", "hi"},       {"蒙古语", "mn"},
        {"高棉语", "km"},
    };
    return table;
}

void GoogleTranslation::_translate(const QString& text, const QString& source,
                                   const QString& target, ServiceCallback done) {
    HttpRequest request;
    // The `dt` key occurs ten times with different values, so those pairs are passed as one
    // ready-made string beside the list. `hl` repeats the target code.
    request.url =
        buildUrl(_endpoint(QStringLiteral("google")), QStringLiteral("/translate_a/single"),
                 {{"client", "gtx"},
                  {"sl", source},
                  {"tl", target},
                  {"hl", target},
                  {"ie", "UTF-8"},
                  {"oe", "UTF-8"},
                  {"otf", "1"},
                  {"ssel", "0"},
                  {"tsel", "0"},
                  {"kc", "7"},
                  {"q", text}},
                 "dt=at&dt=bd&dt=ex&dt=ld&dt=md&dt=qca&dt=rw&dt=rm&dt=ss&dt=t");
    // The reply is read by position, not by key: `[[["A","B"]]]` yields `A`. A null or shorter
    // array on the way throws and becomes an error reply.
    request.headers = {{"content-type", "application/json"}};
    // Longer inputs come back in segments; the first segment's translation is the answer.
    _sendForJson(
        _client(), request,
        [](const nlohmann::json& reply) { return jsonString(reply.at(0).at(0).at(0)); }, done);
}
