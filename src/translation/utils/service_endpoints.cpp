/*
 * Turns an endpoint name into the base URL for its requests, and a URL into the value of the Host
 * header. An override takes the place of the built-in host, and both go through the same check, so
 * whatever comes out is either an http(s) URL of a bare host or an invalid QUrl.
 */
#include "translation/utils/service_endpoints.h"

namespace {

const QHash<QString, QString>& defaultHosts() {
    static const QHash<QString, QString> hosts{
        {QStringLiteral("baidu"), QStringLiteral("https://fanyi-api.baidu.com")},
        {QStringLiteral("youdao"), QStringLiteral("https://openapi.youdao.com")},
        {QStringLiteral("volcengine"), QStringLiteral("https://translate.volcengineapi.com")},
        {QStringLiteral("niutrans"), QStringLiteral("https://api.niutrans.com")},
        {QStringLiteral("caiyun"), QStringLiteral("https://api.interpreter.caiyunai.com")},
        {QStringLiteral("google"), QStringLiteral("https://translate.googleapis.com")},
        {QStringLiteral("bingAuth"), QStringLiteral("https://edge.microsoft.com")},
        {QStringLiteral("bing"),
         QStringLiteral("https://api-edge.cognitive.microsofttranslator.com")},
        {QStringLiteral("deeplFree"), QStringLiteral("https://www2.deepl.com")},
        {QStringLiteral("yandex"), QStringLiteral("https://translate.yandex.net")},
        {QStringLiteral("volcengineFree"), QStringLiteral("https://translate.volcengine.com")},
    };
    return hosts;
}

} // namespace

// The presence of an override decides, not its content: a blank one is trimmed to nothing and
// gives an invalid URL without falling back to the public host. An unknown name without an
// override ends the same way.
QUrl serviceEndpoint(const QString& name, const QHash<QString, QString>& overrides) {
    const auto override = overrides.constFind(name);
    const QString text =
        override == overrides.cend() ? defaultHosts().value(name) : override->trimmed();
    const QUrl url(text, QUrl::StrictMode);
    // A lone trailing slash passes and stays in the returned URL, so code that adds a path must
    // allow for it; a path such as "/v1" is refused.
    const bool bareHost =
        url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http")) &&
        (url.path().isEmpty() || url.path() == QStringLiteral("/")) && !url.hasQuery() &&
        !url.hasFragment() && url.userInfo().isEmpty();
    return bareHost ? url : QUrl();
}

QByteArray hostHeader(const QUrl& endpoint) {
    const int defaultPort = endpoint.scheme() == QStringLiteral("https") ? 443 : 80;
    const int port = endpoint.port(defaultPort);
    QByteArray host = endpoint.host(QUrl::FullyEncoded).toUtf8();
    // QUrl gives an IPv6 host without its brackets. They are put back so that the port stays
    // distinguishable: host ::1 with port 8080 becomes "[::1]:8080".
    if (host.contains(':'))
        host = '[' + host + ']';
    return port == defaultPort ? host : host + ':' + QByteArray::number(port);
}
