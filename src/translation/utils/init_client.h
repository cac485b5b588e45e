#pragma once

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
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    // Empty on success. Never holds the URL or any header, since both may carry credentials.
    QString error;
};

// One client per service call. Requests time out after `requestTimeout()` without progress; a
// status outside 200-299 is an error. The client must outlive its requests: callers keep it in
// the completion handler they pass, which is called from the event loop once the reply is done.
class HttpClient {
public:
    HttpClient(const QString& proxyAddress, bool useProxy);

    void send(const HttpRequest& request, std::function<void(const HttpResponse&)> done);

private:
    QNetworkAccessManager _manager;
    bool _proxied = false;
    QString _proxyError;
};

// A client set up from the preferences "useProxy" and "proxyAddress" ("host:port"); through the
// proxy, requests without their own agent say "curl/7.77.0".
std::shared_ptr<HttpClient> initClient();

// The time without progress after which a request fails; 10 s unless changed.
std::chrono::milliseconds requestTimeout();
void setRequestTimeout(std::chrono::milliseconds timeout);
