/*
 * Lets a reply follow redirects one hop at a time: prepare() makes Qt wait for approval, guard()
 * decides with sameOrigin(), and a refusal stays as a property on the reply, where refused() finds
 * it.
 */
#include "net/same_origin_redirects.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace same_origin_redirects {

QString refusedMessage() {
    return QCoreApplication::translate("SameOriginRedirects", "服务重定向到其他地址");
}

namespace {

constexpr char kRefusedProperty[] = "lektoRedirectRefused";

// Makes an https address without a port equal to one with :443; a scheme other than http and https
// gives -1 when no port is named.
int portOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QStringLiteral("https")  ? 443
                    : scheme == QStringLiteral("http") ? 80
                                                       : -1);
}

} // namespace

void prepare(QNetworkRequest& request) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
}

void guard(QNetworkReply* reply) {
    // Each hop is judged against the request's first URL, so a chain cannot wander off step by
    // step either.
    const QUrl origin = reply->request().url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl& target) {
        // A relative target has no host of its own, so it is completed from the reply's address
        // before comparing.
        if (sameOrigin(origin, reply->url().resolved(target))) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        // Set before abort(), which finishes the reply, so that a finished handler already finds
        // refused() true.
        reply->setProperty(kRefusedProperty, true);
        reply->abort();
    });
}

bool refused(const QNetworkReply* reply) {
    return reply->property(kRefusedProperty).toBool();
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

} // namespace same_origin_redirects
