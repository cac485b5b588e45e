#include "translation/utils/init_client.h"

#include "net/credentialed_requests.h"
#include "net/same_origin_redirects.h"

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

std::chrono::milliseconds& deadlineSetting() {
    static std::chrono::milliseconds deadline{15000};
    return deadline;
}

qint64& replyLimitSetting() {
    static qint64 limit = 1024 * 1024;
    return limit;
}

const QString kTimedOut = QStringLiteral("超时");
// Shown to the user as the reason; failureReason() translates it.
const QString kTooLarge = QString::fromUtf8(QT_TRANSLATE_NOOP("FailureReason", "回复过大"));

// What has arrived of a reply, and why the client cut it short.
struct Progress {
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
};

// What a reply ended with, as HttpResponse::error says it.
QString replyError(QNetworkReply* reply, int status, bool timedOut, bool tooLarge) {
    if (same_origin_redirects::refused(reply))
        return same_origin_redirects::refusedMessage();
    if (tooLarge)
        return kTooLarge;
    // A transfer that stalled past requestTimeout() is cancelled by Qt itself.
    if (timedOut || reply->error() == QNetworkReply::OperationCanceledError ||
        reply->error() == QNetworkReply::TimeoutError)
        return kTimedOut;
    if (status != 0 && (status < 200 || status > 299))
        return QStringLiteral("HTTP %1").arg(status);
    if (reply->error() != QNetworkReply::NoError) {
        const char* name =
            QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        return QStringLiteral("network error: ") + QLatin1String(name);
    }
    if (status == 0)
        return QStringLiteral("no HTTP status");
    return {};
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

HttpResponse finish(QNetworkReply* reply, Progress& progress, qint64 limit) {
    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply is closed; what it had is in the progress already.
    if (reply->isOpen()) {
        progress.body += reply->readAll();
        progress.tooLarge = progress.tooLarge || progress.body.size() > limit;
    }
    response.error = replyError(reply, response.status, progress.timedOut, progress.tooLarge);
    // A body cut short is no answer; an error status keeps its body, which may say what went
    // wrong.
    if (reply->error() != QNetworkReply::OperationCanceledError && !progress.tooLarge)
        response.body = std::move(progress.body);
    return response;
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
    QString refusal;
    QNetworkReply* reply =
        request.credentialed
            ? credentialed_requests::send(_manager, networkRequest, request.method, request.body,
                                          &refusal)
            : _manager.sendCustomRequest(networkRequest, request.method, request.body);
    if (!reply) {
        deliver(std::move(done), HttpResponse{0, {}, refusal});
        return;
    }

    // Read as it arrives, so that a reply over the limit is stopped before it fills the memory.
    auto progress = std::make_shared<Progress>();
    const qint64 limit = replyLimit();
    const auto stopIfTooLarge = [reply, progress, limit](qint64 size) {
        if (size <= limit || progress->tooLarge)
            return;
        progress->tooLarge = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stopIfTooLarge] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid())
            stopIfTooLarge(declared.toLongLong());
    });
    // Qt pauses the transfer while this much is unread, so memory stays bounded in between.
    reply->setReadBufferSize(64 * 1024);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, progress, stopIfTooLarge] {
        if (progress->tooLarge)
            return;
        progress->body += reply->readAll();
        stopIfTooLarge(progress->body.size());
    });
    // A server that sends a byte now and then never stalls; this ends it all the same.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, progress] {
        progress->timedOut = true;
        reply->abort();
    });
    deadline->start(requestDeadline());

    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, progress, limit, done = std::move(done)]() mutable {
                         HttpResponse response = finish(reply, *progress, limit);
                         reply->deleteLater();
                         // The handler usually owns this client; it must not stay behind in the
                         // reply's connection, or deleting the reply would delete the client and
                         // its manager mid-way.
                         deliver(std::exchange(done, nullptr), std::move(response));
                     });
}

std::shared_ptr<HttpClient> initClient(const ProxySettings& proxy) {
    return std::make_shared<HttpClient>(proxy.address, proxy.enabled);
}

std::chrono::milliseconds requestTimeout() {
    return timeoutSetting();
}

void setRequestTimeout(std::chrono::milliseconds timeout) {
    timeoutSetting() = timeout;
}

std::chrono::milliseconds requestDeadline() {
    return deadlineSetting();
}

void setRequestDeadline(std::chrono::milliseconds deadline) {
    deadlineSetting() = deadline;
}

qint64 replyLimit() {
    return replyLimitSetting();
}

void setReplyLimit(qint64 bytes) {
    replyLimitSetting() = bytes;
}
