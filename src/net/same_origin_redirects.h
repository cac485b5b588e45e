#pragma once

#include <QString>
#include <QUrl>

class QNetworkReply;
class QNetworkRequest;

// Requests that carry a credential (a key or token in a header, the query or the body) follow a
// redirect only within their own origin: the same scheme, host and port. A service that redirects
// elsewhere would otherwise receive the credential at a host the user never chose. A redirect
// that leaves the origin ends the request with kRefusedMessage; nothing is sent to the other host.
//
//     QNetworkRequest request(url);
//     same_origin_redirects::prepare(request);
//     QNetworkReply* reply = manager.post(request, body);
//     same_origin_redirects::guard(reply);
//     ... in the finished handler:
//     if (same_origin_redirects::refused(reply)) -> the error is refusedMessage()
//
// UI thread or the reply's own thread, like the reply.
namespace same_origin_redirects {

// The error a refused redirect gives, as the interface says it.
QString refusedMessage();

// Before sending: the reply is to ask before it follows any redirect.
void prepare(QNetworkRequest& request);
// Right after sending: follows redirects within the request's origin and aborts the reply at the
// first one that leaves it.
void guard(QNetworkReply* reply);
// Whether guard() aborted the reply for a redirect to another origin.
bool refused(const QNetworkReply* reply);

// Scheme, host (case-insensitive) and port (the scheme's default when none is given) agree.
bool sameOrigin(const QUrl& a, const QUrl& b);

} // namespace same_origin_redirects
