#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The one way a request that carries the user's credential (a key, a token, a signature made
// with a secret) leaves the program, for every service and the chat: only over https, or over
// http to a loopback address (a local stand-in for a service); and it follows redirects only
// within its own origin (see same_origin_redirects). Anything else is refused before a single
// byte is sent. UI thread or the manager's own thread.
namespace credentialed_requests {

// Why a credential may not be sent to `url`, as the interface says it; nothing when it may.
std::optional<QString> refusal(const QUrl& url);

// Sends `request` by that rule. Answers null, with the reason in `*error`, when the address is
// refused; else the reply, which belongs to the caller. After it finished,
// same_origin_redirects::refused() tells whether a redirect to another origin ended it.
QNetworkReply* send(QNetworkAccessManager& manager, QNetworkRequest request,
                    const QByteArray& method, const QByteArray& body, QString* error);

} // namespace credentialed_requests
