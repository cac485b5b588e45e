/*
 * Turns a service reply into a short, translated reason for the user. failureReason() first
 * handles replies without a technical error, then matches the error text against known patterns
 * from specific to general, so the order of the tests decides the wording. Text that matches
 * nothing is shortened and shown.
 */
#include "translation/utils/failure_reason.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

constexpr int kMaxReasonLength = 60;

// Qt returns the source text when it has no translation, so a service's own words pass through
// unchanged.
QString shown(const char* reason) {
    return QCoreApplication::translate("FailureReason", reason);
}

} // namespace

// An answer beginning with "error:" counts as a failure even though the error field is empty;
// failureReason() reads the same prefix.
bool isTranslation(const ServiceReply& reply) {
    return reply.error.isEmpty() && !reply.answer.isEmpty() &&
           !reply.answer.startsWith(QStringLiteral("error:"));
}

QString noImplementationReason() {
    return shown(QT_TRANSLATE_NOOP("FailureReason", "暂不支持该服务"));
}

QString failureReason(const ServiceReply& reply) {
    static const QString errorPrefix = QStringLiteral("error:");
    if (reply.error.isEmpty()) {
        if (reply.answer.startsWith(errorPrefix)) {
            const QString said = reply.answer.mid(errorPrefix.size()).trimmed();
            // A bare "error:" has no words to show and gets a general reason; otherwise the
            // service's words are cut to 60 UTF-16 units.
            return said.isEmpty() ? shown(QT_TRANSLATE_NOOP("FailureReason", "服务报错"))
                                  : shown(said.left(kMaxReasonLength).toUtf8().constData());
        }
        return shown(QT_TRANSLATE_NOOP("FailureReason", "结果为空"));
    }
    const QString& error = reply.error;
    // Accepts both spellings: "HTTP 503" stays as it is and "HTTP status 404" becomes "HTTP 404".
    // Tested first, so a status code wins over other words in the same text.
    static const QRegularExpression status(QStringLiteral("HTTP(?: status)? (\\d{3})"));
    if (const auto match = status.match(error); match.hasMatch())
        return QStringLiteral("HTTP ") + match.captured(1);
    // A transfer that stalls is cancelled by the client's timer, so a cancel means a time-out.
    if (error.contains(QStringLiteral("Timeout"), Qt::CaseInsensitive) ||
        error.contains(QStringLiteral("timed out"), Qt::CaseInsensitive) ||
        error.contains(QStringLiteral("OperationCanceled")) ||
        error.contains(QStringLiteral("超时")))
        return shown(QT_TRANSLATE_NOOP("FailureReason", "超时"));
    // Must come before the general network test: "network error: HostNotFoundError" ends here,
    // while "network error: SslHandshakeFailedError" falls through to that one.
    if (error.contains(QStringLiteral("ConnectionRefused")) ||
        error.contains(QStringLiteral("HostNotFound")) ||
        error.contains(QStringLiteral("RemoteHostClosed")))
        return shown(QT_TRANSLATE_NOOP("FailureReason", "无法连接服务器"));
    if (error.contains(QStringLiteral("proxy"), Qt::CaseInsensitive))
        return shown(QT_TRANSLATE_NOOP("FailureReason", "代理设置有误"));
    // Matches HttpClient's "invalid service host".
    if (error.contains(QStringLiteral("service host")))
        return shown(QT_TRANSLATE_NOOP("FailureReason", "服务地址有误"));
    if (error.contains(QStringLiteral("JSON")) || error.contains(QStringLiteral("shape")))
        return shown(QT_TRANSLATE_NOOP("FailureReason", "回复无法识别"));
    if (error.startsWith(QStringLiteral("network error")))
        return shown(QT_TRANSLATE_NOOP("FailureReason", "网络错误"));
    // The program's own reasons (a reply that is too large) are marked for translation where
    // they are made; a service's words stay as they are.
    return shown(error.left(kMaxReasonLength).toUtf8().constData());
}
