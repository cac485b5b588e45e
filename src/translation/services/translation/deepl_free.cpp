/*
 * Posts a JSON-RPC call whose id, timestamp and spacing depend on each other or on the text.
 * _translate() draws a random id, derives the timestamp from the clock and the text, and lets
 * deeplRequestBody() build the bytes; the two free functions take all their inputs as arguments,
 * so equal arguments give equal results. No credentials are read, so a single reply callback is
 * enough.
 */
#include "translation/services/translation/deepl_free.h"

#include <QDateTime>
#include <QRandomGenerator>

const LanguageTable& DeeplFreeTranslation::languageTable() {
    static const LanguageTable table{
        {"自动", "auto"},     {"中文", "ZH"},         {"英语", "EN"},         {"日语", "JP"},
        {"韩语", "KO"},       {"法语", "FR"},         {"德语", "DE"},         {"俄语", "RU"},
        {"葡萄牙语", "PT"},   {"保加利亚语", "BG"},   {"捷克语", "CS"},       {"丹麦语", "DA"},
        {"希腊语", "EL"},     {"西班牙语", "ES"},     {"爱沙尼亚语", "ET"},   {"芬兰语", "FI"},
        {"匈牙利语", "HU"},   {"印度尼西亚语", "ID"}, {"意大利语", "IT"},     {"立陶宛语", "LT"},
        {"拉脱维亚语", "LV"}, {"挪威语", "NB"},       {"荷兰语", "NL"},       {"波兰语", "PL"},
        {"罗马尼亚语", "RO"}, {"斯洛伐克语", "SK"},   {"斯洛文尼亚语", "SL"}, {"瑞典语", "SV"},
        {"土耳其语", "TR"},   {"乌克兰语", "UK"},
    };
    return table;
}

// Only the lower-case letter counts. With two of them n is 3: a clock of 1000 gives 1000 - 1 + 3 =
// 1002, and 999, already a multiple, also gives 1002.
qint64 deeplTimestamp(qint64 nowMs, const QString& text) {
    const qint64 iCount = text.count(QLatin1Char('i'));
    // Needed as a separate case: with n = 1 the formula below would return nowMs + 1 instead of
    // the time as read.
    if (iCount == 0)
        return nowMs;
    const qint64 n = iCount + 1;
    return nowMs - nowMs % n + n;
}

QByteArray deeplRequestBody(const QString& text, const QString& source, const QString& target,
                            qint64 id, qint64 timestamp) {
    nlohmann::ordered_json lang;
    lang["source_lang_user_selected"] = source.toStdString();
    lang["target_lang"] = target.toStdString();
    nlohmann::ordered_json entry;
    entry["text"] = text.toStdString();
    entry["requestAlternatives"] = 0;
    nlohmann::ordered_json params;
    params["splitting"] = "newlines";
    params["lang"] = lang;
    params["texts"] = nlohmann::ordered_json::array({entry});
    params["timestamp"] = timestamp;
    nlohmann::ordered_json request;
    request["jsonrpc"] = "2.0";
    request["method"] = "LMT_handle_texts";
    request["params"] = params;
    request["id"] = id;
    // For example, id 24 (24 + 5 = 29) and id 10 (10 + 3 = 13) get a space on both sides of the
    // colon, while id 1 gets one only after it.
    const bool spaceBothSides = (id + 5) % 29 == 0 || (id + 3) % 13 == 0;
    // dump() writes no spaces, so the pattern matches the top-level key. Quotes inside the user's
    // text are escaped as `\"` and cannot match, so the text is never altered.
    return QByteArray::fromStdString(request.dump())
        .replace("\"method\":\"", spaceBothSides ? "\"method\" : \"" : "\"method\": \"");
}

void DeeplFreeTranslation::_translate(const QString& text, const QString& source,
                                      const QString& target, ServiceCallback done) {
    // bounded(99999) yields 0 to 99998, so the id is a multiple of 1000 from 100000000 to
    // 199998000.
    const qint64 id = (qint64(QRandomGenerator::global()->bounded(99999)) + 100000) * 1000;
    HttpRequest request;
    request.method = "POST";
    request.url = buildUrl(_endpoint(QStringLiteral("deeplFree")), QStringLiteral("/jsonrpc"), {});
    request.headers = {{"Content-Type", "application/json"}};
    request.body = deeplRequestBody(text, source, target, id,
                                    deeplTimestamp(QDateTime::currentMSecsSinceEpoch(), text));
    _sendForJson(
        _client(), request,
        [](const nlohmann::json& reply) {
            return jsonString(reply.at("result").at("texts").at(0).at("text"));
        },
        done);
}
