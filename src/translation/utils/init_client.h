#pragma once

#include "translation/utils/translation_settings.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

using QueryItems = QList<std::pair<QString, QString>>;
using HeaderItems = QList<std::pair<QByteArray, QByteArray>>;

// `base` ("scheme://host[:port]") + `path` + "?" + `fixedQuery` + the items, in the given order.
// Every item is percent-encoded in full, so "+", "&" and "=" inside a value survive the trip.
QUrl buildUrl(const QUrl& base, const QString& path, const QueryItems& query,
              const QByteArray& fixedQuery = {});

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    // Sent in this order, names exactly as written.
    HeaderItems headers;
    QByteArray body;
    // The request carries the user's credential (a key, a token): it goes only over https or to
    // a loopback address, and never follows a redirect to another origin (see
    // credentialed_requests).
    bool credentialed = false;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    // Empty on success, else short and fit to show: "HTTP 500", "超时", "回复过大",
    // "服务重定向到其他地址", a refused plain-http address, "network error: <code>". Never holds
    // the URL or any header, since both may carry credentials.
    QString error;
};

// One client per service call. A request fails with "超时" after `requestTimeout()` without
// progress or `requestDeadline()` in all, however slowly the server keeps sending, and with
// "回复过大" as soon as its reply exceeds `replyLimit()` bytes (the rest is never read); a status
// outside 200-299 is an error. The client must outlive its requests: callers keep it in the
// completion handler they pass, which is called from the event loop once the reply is done.
class HttpClient {
public:
    HttpClient(const QString& proxyAddress, bool useProxy);

    void send(const HttpRequest& request, std::function<void(const HttpResponse&)> done);

private:
    QNetworkAccessManager _manager;
    bool _proxied = false;
    QString _proxyError;
};

// A client that goes through `proxy` when it is enabled; through the proxy, requests without their
// own agent say "curl/7.77.0".
std::shared_ptr<HttpClient> initClient(const ProxySettings& proxy);

// The time without progress after which a request fails; 10 s unless changed.
std::chrono::milliseconds requestTimeout();
void setRequestTimeout(std::chrono::milliseconds timeout);
// The time a request may take in all; 15 s unless changed.
std::chrono::milliseconds requestDeadline();
void setRequestDeadline(std::chrono::milliseconds deadline);
// The largest reply body accepted, in bytes; 1 MiB unless changed.
qint64 replyLimit();
void setReplyLimit(qint64 bytes);
