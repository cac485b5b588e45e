/*
 * Translates through a request signed with the user's application id and key. _translate takes the
 * client and endpoint, has the credentials read, and builds the request only in the continuation
 * that receives them. There it hashes the id, a shortened form of the text, the salt, the time and
 * the key, and sends all of these but the key as query items beside the full text. The reply's
 * "translation" strings are joined into the result.
 */
#include "translation/services/translation/youdao.h"

#include "translation/utils/digest.h"

#include <QDateTime>

// Built on the first call and shared from then on. The codes are what goes out as "from" and "to",
// so they must stay in the service's own spelling, such as "zh-CHS" and "zh-CHT" for the two
// Chinese scripts.
const LanguageTable& YoudaoTranslation::languageTable() {
    static const LanguageTable table{
        {"自动", "auto"},
        {"阿拉伯语", "ar"},
        {"德语", "de"},
        {"英语", "en"},
        {"西班牙语", "es"},
        {"法语", "fr"},
        {"印地语", "hi"},
        {"印度尼西亚语", "id"},
        {"意大利语", "it"},
        {"日语", "ja"},
        {"韩语", "ko"},
        {"荷兰语", "nl"},
        {"葡萄牙语", "pt"},
        {"俄语", "ru"},
        {"泰语", "th"},
        {"越南语", "vi"},
        {"中文", "zh-CHS"},
        {"繁体中文", "zh-CHT"},
        {"南非荷兰语", "af"},
        {"阿姆哈拉语", "am"},
        {"阿塞拜疆语", "az"},
        {"白俄罗斯语", "be"},
        {"保加利亚语", "bg"},
        {"孟加拉语", "bn"},
        {"波斯尼亚语", "bs"},
        {"加泰隆语", "ca"},
        {"宿务语", "ceb"},
        {"科西嘉语", "co"},
        {"捷克语", "cs"},
        {"威尔士语", "cy"},
        {"丹麦语", "da"},
        {"希腊语", "el"},
        {"世界语", "eo"},
        {"爱沙尼亚语", "et"},
        {"巴斯克语", "eu"},
        {"波斯语", "fa"},
        {"芬兰语", "fi"},
        {"斐济语", "fj"},
        {"弗里西语", "fy"},
        {"爱尔兰语", "ga"},
        {"苏格兰盖尔语", "gd"},
        {"加利西亚语", "gl"},
        {"古吉拉特语", "gu"},
        {"豪萨语", "ha"},
        {"夏威夷语", "haw"},
        {"希伯来语", "he"},
        {"克罗地亚语", "hr"},
        {"海地克里奥尔语", "ht"},
        {"匈牙利语", "hu"},
        {"亚美尼亚语", "hy"},
        {"伊博语", "ig"},
        {"冰岛语", "is"},
        {"爪哇语", "jw"},
        {"格鲁吉亚语", "ka"},
        {"哈萨克语", "kk"},
        {"高棉语", "km"},
        {"卡纳达语", "kn"},
        {"库尔德语", "ku"},
        {"柯尔克孜语", "ky"},
        {"拉丁语", "la"},
        {"卢森堡语", "lb"},
        {"老挝语", "lo"},
        {"立陶宛语", "lt"},
        {"拉脱维亚语", "lv"},
        {"马尔加什语", "mg"},
        {"毛利语", "mi"},
        {"马其顿语", "mk"},
        {"马拉雅拉姆语", "ml"},
        {"蒙古语", "mn"},
        {"马拉地语", "mr"},
        {"马来语", "ms"},
        {"马耳他语", "mt"},
        {"白苗语", "mww"},
        {"缅甸语", "my"},
        {"尼泊尔语", "ne"},
        {"挪威语", "no"},
        {"齐切瓦语", "ny"},
        {"克雷塔罗奥托米语", "otq"},
        {"旁遮普语", "pa"},
        {"波兰语", "pl"},
        {"普什图语", "ps"},
        {"罗马尼亚语", "ro"},
        {"信德语", "sd"},
        {"僧伽罗语", "si"},
        {"斯洛伐克语", "sk"},
        {"斯洛文尼亚语", "sl"},
        {"萨摩亚语", "sm"},
        {"修纳语", "sn"},
        {"索马里语", "so"},
        {"阿尔巴尼亚语", "sq"},
        {"塞尔维亚语(西里尔文)", "sr-Cyrl"},
        {"塞尔维亚语(拉丁文)", "sr-Latn"},
        {"塞索托语", "st"},
        {"巽他语", "su"},
        {"瑞典语", "sv"},
        {"斯瓦希里语", "sw"},
        {"泰米尔语", "ta"},
        {"泰卢固语", "te"},
        {"塔吉克语", "tg"},
        {"菲律宾语", "tl"},
        {"克林贡语", "tlh"},
        {"汤加语", "to"},
        {"土耳其语", "tr"},
        {"塔希提语", "ty"},
        {"乌克兰语", "uk"},
        {"乌尔都语", "ur"},
        {"乌兹别克语", "uz"},
        {"南非科萨语", "xh"},
        {"意第绪语", "yi"},
        {"约鲁巴语", "yo"},
        {"尤卡坦玛雅语", "yua"},
        {"粤语", "yue"},
        {"南非祖鲁语", "zu"},
    };
    return table;
}

namespace {

// Long texts are signed by their ends and their length (in UTF-16 code units).
QString signedInput(const QString& text) {
    // Up to and including 20 units the text is signed whole; from 21 on the middle is left out.
    if (text.size() <= 20)
        return text;
    // The 26-letter alphabet becomes "abcdefghij26qrstuvwxyz": ten units, the full length, then
    // the last ten. Only the signature uses this form.
    return text.left(10) + QString::number(text.size()) + text.right(10);
}

} // namespace

void YoudaoTranslation::_translate(const QString& text, const QString& source,
                                   const QString& target, ServiceCallback done) {
    // Fetched before the credentials are asked for and captured by value, as are the texts and the
    // handler, because the continuation may run after this method has returned and its reference
    // parameters are gone.
    const auto client = _client();
    const QUrl endpoint = _endpoint(QStringLiteral("youdao"));
    _readCredentials(
        {QStringLiteral("youdaoAppID"), QStringLiteral("youdaoAppKey")},
        [=](const QStringList& credentials) {
            // The values are indexed in the order the names are listed above: 0 is the application
            // id, 1 is the key.
            const QString& appId = credentials[0];
            const QString salt = currentMillisText();
            // Adding 500 before the division rounds to the nearest second: 1700000000600 ms gives
            // 1700000001, while 1700000000400 ms gives 1700000000.
            const QString curtime =
                QString::number((QDateTime::currentMSecsSinceEpoch() + 500) / 1000);
            // The order of the parts is fixed by the signature scheme, and the salt and time
            // hashed here must be the very strings sent below, or the service computes another
            // digest and rejects the request. The key enters only the hash and is never sent
            // itself.
            const QByteArray sign =
                sha256Hex((appId + signedInput(text) + salt + curtime + credentials[1]).toUtf8());
            HttpRequest request;
            // Has HttpClient send this through credentialed_requests, since the query carries the
            // user's application id and a signature made with the key.
            request.credentialed = true;
            request.method = "POST";
            // Everything travels in the query and the POST body stays empty. buildUrl
            // percent-encodes the values, so the signature must be made from the raw text, not the
            // encoded one.
            request.url = buildUrl(endpoint, QStringLiteral("/api"),
                                   {{"q", text},
                                    {"from", source},
                                    {"to", target},
                                    {"appKey", appId},
                                    {"salt", salt},
                                    {"sign", QString::fromLatin1(sign)},
                                    {"signType", "v3"},
                                    {"curtime", curtime}});
            _sendForJson(
                client, request,
                [](const nlohmann::json& reply) { return joinStrings(reply.at("translation")); },
                done);
        });
}
