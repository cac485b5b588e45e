/*
 * Keeps one table that pairs a service key with its request path and a reply template. The key
 * list, the path lookup and the translation replies registered on a test server are all read from
 * it, so a new row reaches the three functions at once. The order of the rows is the order of the
 * keys.
 */
#include "translation/support/stand_in_services.h"

#include <nlohmann/json.hpp>

namespace {

struct StandIn {
    const char* service;
    const char* path;
    // The reply with the translation in place of %1 (JSON-escaped).
    const char* reply;
};

const QList<StandIn>& standIns() {
    static const QList<StandIn> list{
        {"bing", "/translate", R"([{"translations":[{"text":%1}]}])"},
        {"deeplFree", "/jsonrpc", R"({"result":{"texts":[{"text":%1}]}})"},
        {"google", "/translate_a/single", R"([[[%1,"x",null]],null,"en"])"},
        {"yandex", "/api/v1/tr.json/translate", R"({"code":200,"text":[%1]})"},
        {"volcengineFree", "/crx/translate/v1/", R"({"translation":%1})"},
        {"baidu", "/api/trans/vip/translate", R"({"trans_result":[{"dst":%1}]})"},
        {"caiyun", "/v1/translator", R"({"target":%1})"},
        {"volcengine", "/", R"({"TranslationList":[{"Translation":%1}]})"},
        {"niutrans", "/NiuTransServer/translation", R"({"tgt_text":%1})"},
        {"youdao", "/api", R"({"errorCode":"0","translation":[%1]})"},
    };
    return list;
}

} // namespace

QStringList implementedServices() {
    QStringList keys;
    for (const StandIn& standIn : standIns())
        keys << QString::fromLatin1(standIn.service);
    return keys;
}

QByteArray servicePath(const QString& service) {
    for (const StandIn& standIn : standIns())
        if (service == QLatin1String(standIn.service))
            return standIn.path;
    // An unknown key gives an empty path, not a failure.
    return {};
}

// Both callbacks run here, once per table row; a later request gets the stored reply and does not
// call them again.
void answerAsEveryService(TestHttpServer& server,
                          const std::function<QString(const QString& service)>& answer,
                          const std::function<int(const QString& service)>& delayMs) {
    server.respond("/translate/auth", CannedResponse::text("token"));
    for (const StandIn& standIn : standIns()) {
        const QString service = QString::fromLatin1(standIn.service);
        // dump() escapes the text and adds the quotes itself, so the templates leave %1 bare: the
        // answer hi turns {"translation":%1} into {"translation":"hi"}.
        const std::string quoted = nlohmann::json(answer(service).toStdString()).dump();
        QByteArray body(standIn.reply);
        body.replace("%1", QByteArray::fromStdString(quoted));
        server.respond(standIn.path,
                       CannedResponse::delayed(CannedResponse::json(body), delayMs(service)));
    }
}
