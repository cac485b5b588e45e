/*
 * Posts the text as JSON and authenticates it with a chained HMAC-SHA256 signature. _translate()
 * reads the two credentials, fixes the body and host, has signVolcengineRequest() compute the
 * headers, then sends exactly what was signed. The constants below feed both the signature and the
 * request, so the two cannot drift apart. A difference of one byte between signed and sent data
 * makes the receiver compute another signature.
 */
#include "translation/services/translation/volcengine.h"

#include "translation/utils/digest.h"
#include "translation/utils/service_endpoints.h"

namespace {

// Region and service each enter the signature twice, in the scope and in the key derivation, and
// both uses must agree.
const QByteArray kRegion = "cn-north-1";
const QByteArray kService = "translate";
// Signed and sent as this exact string. The parameters stand in alphabetical order, as canonical
// query strings of this kind require, so keep that order when adding one.
const QByteArray kQuery = "Action=TranslateText&Version=2020-06-01";
const QByteArray kContentType = "application/json; charset=utf-8";

} // namespace

const LanguageTable& VolcengineTranslation::languageTable() {
    static const LanguageTable table{
        {"自动", ""},
        {"中文", "zh"},
        {"文言文", "lzh"},
        {"繁体中文", "zh-Hant"},
        {"中文(香港繁体)", "zh-Hant-hk"},
        {"中文(台湾繁体)", "zh-Hant-tw"},
        {"札那语", "tn"},
        {"越南语", "vi"},
        {"伊努克提图特语", "iu"},
        {"意大利语", "it"},
        {"印尼语", "id"},
        {"印地语", "hi"},
        {"英语", "en"},
        {"希里莫图语", "ho"},
        {"希伯来语", "he"},
        {"西班牙语", "es"},
        {"现代希腊语", "el"},
        {"乌克兰语", "uk"},
        {"乌尔都语", "ur"},
        {"土库曼语", "tk"},
        {"土耳其语", "tr"},
        {"提格里尼亚语", "ti"},
        {"塔希提语", "ty"},
        {"他加禄语", "tl"},
        {"汤加语", "to"},
        {"泰语", "th"},
        {"泰米尔语", "ta"},
        {"泰卢固语", "te"},
        {"斯洛文尼亚语", "sl"},
        {"史瓦帝语", "ss"},
        {"世界语", "eo"},
        {"萨摩亚语", "sm"},
        {"桑戈语", "sg"},
        {"塞索托语", "st"},
        {"瑞典语", "sv"},
        {"日语", "ja"},
        {"契维语", "tw"},
        {"奇楚瓦语", "qu"},
        {"葡萄牙语", "pt"},
        {"旁遮普语", "pa"},
        {"挪威语", "no"},
        {"挪威布克莫尔语", "nb"},
        {"南恩德贝勒语", "nr"},
        {"缅甸语", "my"},
        {"孟加拉语", "bn"},
        {"蒙古语", "mn"},
        {"马绍尔语", "mh"},
        {"马其顿语", "mk"},
        {"马拉亚拉姆语", "ml"},
        {"马拉提语", "mr"},
        {"马来语", "ms"},
        {"卢巴卡丹加语", "lu"},
        {"罗马尼亚语", "ro"},
        {"立陶宛语", "lt"},
        {"拉脱维亚语", "lv"},
        {"老挝语", "lo"},
        {"宽亚玛语", "kj"},
        {"克罗地亚语", "hr"},
        {"坎纳达语", "kn"},
        {"基库尤语", "ki"},
        {"捷克语", "cs"},
        {"加泰隆语", "ca"},
        {"荷兰语", "nl"},
        {"韩语", "ko"},
        {"海地克里奥尔语", "ht"},
        {"古吉拉特语", "gu"},
        {"格鲁吉亚语", "ka"},
        {"格陵兰语", "kl"},
        {"高棉语", "km"},
        {"干达语", "lg"},
        {"刚果语", "kg"},
        {"芬兰语", "fi"},
        {"斐济语", "fj"},
        {"法语", "fr"},
        {"俄语", "ru"},
        {"恩敦加语", "ng"},
        {"德语", "de"},
        {"鞑靼语", "tt"},
        {"丹麦语", "da"},
        {"聪加语", "ts"},
        {"楚瓦什语", "cv"},
        {"波斯语", "fa"},
        {"波斯尼亚语", "bs"},
        {"波兰语", "pl"},
        {"比斯拉玛语", "bi"},
        {"北恩德贝勒语", "nd"},
        {"巴什基尔语", "ba"},
        {"保加利亚语", "bg"},
        {"阿塞拜疆语", "az"},
        {"阿拉伯语", "ar"},
        {"阿非利堪斯语", "af"},
        {"阿尔巴尼亚语", "sq"},
        {"阿布哈兹语", "ab"},
        {"奥塞梯语", "os"},
        {"埃维语", "ee"},
        {"爱沙尼亚语", "et"},
        {"艾马拉语", "ay"},
        {"阿姆哈拉语", "am"},
        {"中库尔德语", "ckb"},
        {"威尔士语", "cy"},
        {"加利西亚语", "gl"},
        {"豪萨语", "ha"},
        {"亚美尼亚语", "hy"},
        {"伊博语", "ig"},
        {"北库尔德语", "kmr"},
        {"林加拉语", "ln"},
        {"北索托语", "nso"},
        {"齐切瓦语", "ny"},
        {"奥洛莫语", "om"},
        {"绍纳语", "sn"},
        {"索马里语", "so"},
        {"塞尔维亚语", "sr"},
        {"斯瓦希里语", "sw"},
        {"科萨语", "xh"},
        {"约鲁巴语", "yo"},
        {"祖鲁语", "zu"},
        {"尼日利亚富拉语", "fuv"},
        {"匈牙利语", "hu"},
        {"坎巴语", "kam"},
        {"肯尼亚语", "luo"},
        {"基尼阿万达语", "rw"},
        {"卢欧语", "umb"},
        {"沃洛夫语", "wo"},
    };
    return table;
}

// Builds the signature in three stages: a canonical form of the request, a string to sign that
// holds its hash, and a key derived from the secret. The clock is an argument, so equal inputs
// give equal headers. The caller must send `host`, `body` and the returned values unchanged.
VolcengineSignedHeaders signVolcengineRequest(const QString& accessKeyId,
                                              const QString& secretAccessKey,
                                              const QByteArray& host, const QByteArray& body,
                                              const QDateTime& now) {
    VolcengineSignedHeaders headers;
    // This hash is used three times: as a returned header, among the canonical headers and as the
    // last line of the canonical request.
    headers.bodyHash = sha256Hex(body);
    // The quoted `T` and `Z` are literal characters. Since the `Z` is not computed, the conversion
    // to UTC has to come first, or a local time would be labelled as UTC.
    headers.xDate = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    // The first eight characters are year, month and day, so the day in the scope always matches
    // the one in the full timestamp.
    const QByteArray shortDate = headers.xDate.left(8);
    // One `name:value` line per header, with lower-case names in alphabetical order and a newline
    // after each, the last included.
    const QByteArray canonicalHeaders = "content-type:" + kContentType + "\nhost:" + host +
                                        "\nx-content-sha256:" + headers.bodyHash +
                                        "\nx-date:" + headers.xDate + "\n";
    // Must name the same headers in the same order as the block above; a header added to one has
    // to be added to the other.
    const QByteArray signedHeaders = "content-type;host;x-content-sha256;x-date";
    // Method, path, query, headers, header names and body hash, in that order. The headers already
    // end in a newline, so the one added here leaves an empty line before the names. `POST` and
    // `/` must match what _translate() sends.
    const QByteArray canonicalRequest = "POST\n/\n" + kQuery + "\n" + canonicalHeaders + "\n" +
                                        signedHeaders + "\n" + headers.bodyHash;
    // Reads `<day>/cn-north-1/translate/request`; the key derivation below goes through the same
    // four parts in the same order.
    const QByteArray scope = shortDate + "/" + kRegion + "/" + kService + "/request";
    const QByteArray stringToSign =
        "HMAC-SHA256\n" + headers.xDate + "\n" + scope + "\n" + sha256Hex(canonicalRequest);
    // Each step uses the previous result as the key and the next scope part as the message,
    // starting from the secret. The results stay raw bytes; only the final signature is turned
    // into hex, and hex in between would give different keys.
    const QByteArray kDate = hmacSha256(secretAccessKey.toUtf8(), shortDate);
    const QByteArray kRegionKey = hmacSha256(kDate, kRegion);
    const QByteArray kServiceKey = hmacSha256(kRegionKey, kService);
    const QByteArray kSigning = hmacSha256(kServiceKey, "request");
    const QByteArray signature = hmacSha256(kSigning, stringToSign).toHex();
    // The header carries the key's id, the scope and the signature; the secret itself goes only
    // into the first HMAC.
    headers.authorization = "HMAC-SHA256 Credential=" + accessKeyId.toUtf8() + "/" + scope +
                            ", SignedHeaders=" + signedHeaders + ", Signature=" + signature;
    return headers;
}

void VolcengineTranslation::_translate(const QString& text, const QString& source,
                                       const QString& target, ServiceCallback done) {
    // As both credentials are needed for signing, everything but the client and the endpoint waits
    // for their callback, where they arrive in the order requested: id, then secret.
    const auto client = _client();
    const QUrl endpoint = _endpoint(QStringLiteral("volcengine"));
    _readCredentials(
        {QStringLiteral("volcengineAccessKeyID"), QStringLiteral("volcengineSecretAccessKey")},
        [=](const QStringList& credentials) {
            nlohmann::ordered_json json;
            json["SourceLanguage"] = source.toStdString();
            json["TargetLanguage"] = target.toStdString();
            json["TextList"] = nlohmann::ordered_json::array({text.toStdString()});
            // Serialized once and kept, because the hash in the signature must be that of the very
            // bytes sent below.
            const QByteArray body = QByteArray::fromStdString(json.dump());
            // The signed host is exactly the Host header sent.
            const QByteArray host = hostHeader(endpoint);
            const VolcengineSignedHeaders signedHeaders = signVolcengineRequest(
                credentials[0], credentials[1], host, body, QDateTime::currentDateTimeUtc());
            HttpRequest request;
            request.credentialed = true;
            request.method = "POST";
            // The empty parameter list leaves kQuery as the only query, and the path is the `/`
            // that was signed.
            request.url = buildUrl(endpoint, QStringLiteral("/"), {}, kQuery);
            // Header names are case-insensitive in HTTP, so these match the lower-case names that
            // were signed; the values must be the signed ones byte for byte. `Authorization` is
            // not among the signed names, as it holds the result.
            request.headers = {{"Authorization", signedHeaders.authorization},
                               {"Content-Type", kContentType},
                               {"Host", host},
                               {"X-Content-Sha256", signedHeaders.bodyHash},
                               {"X-Date", signedHeaders.xDate}};
            request.body = body;
            _sendForJson(
                client, request,
                [](const nlohmann::json& reply) {
                    // One text is sent, but the extractor takes the whole list: the `Translation`
                    // strings of its elements are concatenated in order.
                    return joinField(reply.at("TranslationList"), "Translation");
                },
                done);
        });
}
