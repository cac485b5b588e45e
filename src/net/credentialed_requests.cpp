/*
 * Puts the address check ahead of the network: send() asks refusal() first, and only an accepted
 * request gets its redirect policy, goes to the manager and has its reply guarded.
 */
#include "net/credentialed_requests.h"

#include "net/same_origin_redirects.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace credentialed_requests {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Parses literal addresses and looks nothing up: ::1 passes, while a host name other than
    // localhost fails setAddress() and counts as remote.
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

} // namespace

std::optional<QString> refusal(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https") ||
        (scheme == QStringLiteral("http") && isLoopbackHost(url.host())))
        return std::nullopt;
    // Over plain http the credential would cross the network readable by anyone on the way.
    return QCoreApplication::translate("CredentialedRequests",
                                       "地址使用 http，密钥会以明文传输；请改用 https");
}

QNetworkReply* send(QNetworkAccessManager& manager, QNetworkRequest request,
                    const QByteArray& method, const QByteArray& body, QString* error) {
    if (const auto refused = refusal(request.url())) {
        *error = *refused;
        return nullptr;
    }
    // The policy has to be in the request before it is sent; the guard needs the reply, so it
    // follows at once.
    same_origin_redirects::prepare(request);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    same_origin_redirects::guard(reply);
    return reply;
}

} // namespace credentialed_requests
