#include "translation/utils/init_client.h"

#include "translation/global.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace {

std::chrono::milliseconds& timeoutSetting() {
    static std::chrono::milliseconds timeout{10000};
    return timeout;
}

// "host:port" or "[v6]:port", as a proxy decision names it.
std::optional<QNetworkProxy> parseProxy(const QString& address) {
    const int colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    QString host = address.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const int port = address.mid(colon + 1).toInt(&ok);
    if (!ok || port <= 0 || port > 65535 || host.isEmpty())
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port));
}

void deliver(std::function<void(const HttpResponse&)> done, HttpResponse response) {
    // From the event loop, so the handler may drop the client (and with it the reply) safely.
    QTimer::singleShot(
        0, QCoreApplication::instance(),
        [done = std::move(done), response = std::move(response)] { done(response); });
}

} // namespace

QUrl buildUrl(const QUrl& base, const QString& path, const QueryItems& query,
              const QByteArray& fixedQuery) {
    QByteArray encoded = base.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery |
                                        QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    encoded += QUrl::toPercentEncoding(path, "/");
    QByteArray queryText = fixedQuery;
    for (const auto& [key, value] : query) {
        if (!queryText.isEmpty())
            queryText += '&';
        queryText += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    if (!queryText.isEmpty())
        encoded += '?' + queryText;
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

HttpClient::HttpClient(const QString& proxyAddress, bool useProxy) {
    if (!useProxy || proxyAddress.isEmpty()) {
        _manager.setProxy(QNetworkProxy::NoProxy);
        return;
    }
    _proxied = true;
    if (const auto proxy = parseProxy(proxyAddress))
        _manager.setProxy(*proxy);
    else
        _proxyError = QStringLiteral("invalid proxy address");
}

void HttpClient::send(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
    if (!_proxyError.isEmpty()) {
        deliver(std::move(done), HttpResponse{0, {}, _proxyError});
        return;
    }
    if (!request.url.isValid() || request.url.host().isEmpty()) {
        deliver(std::move(done), HttpResponse{0, {}, QStringLiteral("invalid service host")});
        return;
    }
    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(int(requestTimeout().count()));
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (_proxied && !networkRequest.hasRawHeader("User-Agent"))
        networkRequest.setRawHeader("User-Agent", "curl/7.77.0");

    QNetworkReply* reply = _manager.sendCustomRequest(networkRequest, request.method, request.body);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)]() mutable {
            HttpResponse response;
            response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            response.body = reply->readAll();
            if (response.status != 0 && (response.status < 200 || response.status > 299)) {
                response.error = QStringLiteral("HTTP status %1").arg(response.status);
            } else if (reply->error() != QNetworkReply::NoError) {
                const char* name =
                    QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
                response.error = QStringLiteral("network error: ") + QLatin1String(name);
            } else if (response.status == 0) {
                response.error = QStringLiteral("no HTTP status");
            }
            reply->deleteLater();
            // The handler usually owns this client; it must not stay behind in the reply's
            // connection, or deleting the reply would delete the client and its manager mid-way.
            deliver(std::exchange(done, nullptr), std::move(response));
        });
}

std::shared_ptr<HttpClient> initClient() {
    const bool useProxy = prefs() && prefs()->value(QStringLiteral("useProxy"), false).toBool();
    const QString address =
        prefs() ? prefs()->value(QStringLiteral("proxyAddress")).toString() : QString();
    return std::make_shared<HttpClient>(address, useProxy);
}

std::chrono::milliseconds requestTimeout() {
    return timeoutSetting();
}

void setRequestTimeout(std::chrono::milliseconds timeout) {
    timeoutSetting() = timeout;
}
