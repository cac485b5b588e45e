/*
 * Sends the text, the language codes and an MD5 signature as query parameters and joins the
 * translated pieces of the JSON reply. The base class's translate() has already turned display
 * names into this table's codes. Control then passes through two callbacks, one for the
 * credentials and one for the reply.
 */
#include "translation/services/translation/baidu.h"

#include "translation/utils/digest.h"

const LanguageTable& BaiduTranslation::languageTable() {
    static const LanguageTable table{
        {"自动", "auto"},        {"中文", "zh"},    {"英语", "en"},        {"粤语", "yue"},
        {"文言文", "wyw"},       {"日语", "jp"},    {"韩语", "kor"},       {"法语", "fra"},
        {"西班牙语", "spa"},     {"泰语", "th"},    {"阿拉伯语", "ara"},   {"俄语", "ru"},
        {"葡萄牙语", "pt"},      {"德语", "de"},    {"意大利语", "it"},    {"希腊语", "el"},
        {"荷兰语", "nl"},        {"波兰语", "pl"},  {"保加利亚语", "bul"}, {"爱沙尼亚语", "est"},
        {"丹麦语", "dan"},       {"芬兰语", "fin"}, {"捷克语", "cs"},      {"罗马尼亚语", "rom"},
        {"斯洛文尼亚语", "slo"}, {"瑞典语", "swe"}, {"匈牙利语", "hu"},    {"繁体中文", "cht"},
        {"越南语", "vie"},
    };
    return table;
}

void BaiduTranslation::_translate(const QString& text, const QString& source, const QString& target,
                                  ServiceCallback done) {
    // Client and endpoint are made first and captured by value, so the credentials callback never
    // reads the object's settings.
    const auto client = _client();
    const QUrl endpoint = _endpoint(QStringLiteral("baidu"));
    _readCredentials({QStringLiteral("baiduAppID"), QStringLiteral("baiduAppKey")},
                     [=](const QStringList& credentials) {
                         const QString& appid = credentials[0];
                         const QString salt = currentMillisText();
                         // The digest covers appid, text, salt and key in that order, without
                         // separators: `1`, `a`, `2` and `k` give the MD5 of `1a2k`. The query
                         // must carry this same salt, or the receiver cannot reproduce the sign.
                         const QByteArray sign =
                             md5Hex((appid + text + salt + credentials[1]).toUtf8());
                         HttpRequest request;
                         request.credentialed = true;
                         request.url =
                             buildUrl(endpoint, QStringLiteral("/api/trans/vip/translate"),
                                      {{"q", text},
                                       {"from", source},
                                       {"to", target},
                                       {"appid", appid},
                                       {"salt", salt},
                                       {"sign", QString::fromLatin1(sign)}});
                         _sendForJson(
                             client, request,
                             [](const nlohmann::json& reply) {
                                 // Pieces are joined without a separator: elements whose `dst` are
                                 // `a` and `b` give `ab`.
                                 return joinField(reply.at("trans_result"), "dst");
                             },
                             done);
                     });
}
