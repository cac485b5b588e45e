/*
 * Sends one chat request and reads its reply on the network thread, either as server-sent events
 * or as a single JSON body. Arriving bytes gather in _buffer; for a stream, complete lines are cut
 * from it into _eventData, and each finished event adds its text to _pending, which
 * _announceText() sends on as grew(). When the reply finishes, the leftovers are parsed and the
 * outcome is decided. Every ending passes through _succeed() or _fail(), and _finished makes
 * whatever comes later a no-op.
 */
#include "ai/detail/chat_stream.h"

#include "ai/chat_completion_client.h"
#include "net/credentialed_requests.h"
#include "net/same_origin_redirects.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

namespace {

constexpr int kMaxServiceMessage = 200;

// Strict UTF-8: a reply that is not valid UTF-8 is an error, not a text with replacement marks.
std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    // Stateless makes a character cut off at the end an error instead of holding it back for a
    // next call. The decoding runs on assignment to the QString, so hasError() has to be asked
    // after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The service's own words in an error body: {"error": {"message": ...}}, {"error": "..."} or
// {"message": ...}.
QString serviceMessage(const QJsonObject& object) {
    const QJsonValue error = object.value(QStringLiteral("error"));
    QString message;
    if (error.isObject())
        message = error.toObject().value(QStringLiteral("message")).toString();
    else if (error.isString())
        message = error.toString();
    // Also reached when there is an error object without a usable message, so the top-level
    // message serves as the fallback.
    if (message.isEmpty())
        message = object.value(QStringLiteral("message")).toString();
    // Line breaks and runs of spaces become single spaces, which keeps the message on one line
    // before it is cut to length.
    message = message.simplified();
    if (message.size() > kMaxServiceMessage)
        message = message.left(kMaxServiceMessage) + QStringLiteral("…");
    return message;
}

QString networkFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QCoreApplication::translate("ChatStream", "连接被拒绝");
    case QNetworkReply::HostNotFoundError:
        return QCoreApplication::translate("ChatStream", "找不到服务器");
    case QNetworkReply::RemoteHostClosedError:
        return QCoreApplication::translate("ChatStream", "连接被服务器中断");
    case QNetworkReply::TimeoutError:
        return QCoreApplication::translate("ChatStream", "连接超时");
    case QNetworkReply::SslHandshakeFailedError:
        return QCoreApplication::translate("ChatStream", "安全连接失败");
    default:
        return QCoreApplication::translate("ChatStream", "网络错误（%1）")
            .arg(QLatin1String(
                QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error)));
    }
}

} // namespace

ChatStream::ChatStream(Request request)
    : _request(std::move(request)) {}

void ChatStream::start(QNetworkAccessManager* manager) {
    // Needs both objects in the same thread, hence after the move. As a child, the stream is
    // deleted with the manager at the latest.
    setParent(manager);
    QString error;
    if (_request.apiKey.isEmpty()) {
        // Nothing secret to guard; the service's refusal says what is missing.
        _reply = manager->post(_request.request, _request.body);
    } else {
        _reply =
            credentialed_requests::send(*manager, _request.request, "POST", _request.body, &error);
        if (!_reply) {
            _fail(error);
            return;
        }
    }
    _reply->setParent(this);
    // The network layer reads no further ahead than one piece: a service that floods, while this
    // thread is slow to take its pieces, waits on the socket instead of filling memory.
    _reply->setReadBufferSize(ChatCompletionClient::kReadBufferBytes);
    connect(_reply, &QNetworkReply::readyRead, this, &ChatStream::_onReadyRead);
    connect(_reply, &QNetworkReply::finished, this, &ChatStream::_onFinished);
    _idle.setSingleShot(true);
    _idle.setInterval(_request.idleTimeout);
    connect(&_idle, &QTimer::timeout, this, [this] {
        _fail(tr("%1 秒内没有收到回复")
                  .arg(std::chrono::duration<double>(_request.idleTimeout).count()));
    });
    _idle.start();
    // Keep-alive comments, or a character now and then, keep the idle timer from firing.
    _deadline.setSingleShot(true);
    _deadline.setInterval(_request.deadline);
    connect(&_deadline, &QTimer::timeout, this,
            [this] { _fail(tr("回复超时：%1 秒内没有收完").arg(_request.deadline.count())); });
    _deadline.start();
}

// Takes all that is available, then announces the new text once. _onFinished() calls it too, to
// drain what came with the end of the reply.
void ChatStream::_onReadyRead() {
    if (_finished)
        return;
    _idle.start();
    // In pieces, so that the cap is checked before a piece beyond it is kept.
    while (!_finished && _reply->bytesAvailable() > 0) {
        const QByteArray chunk = _reply->read(ChatCompletionClient::kReadBufferBytes);
        // Counts body bytes over the whole reply, since _buffer shrinks as lines are taken from
        // it. Exactly 4194304 bytes still pass; one more fails.
        _received += chunk.size();
        if (_received > ChatCompletionClient::kMaxReplyBytes) {
            _fail(tr("回复过大"));
            return;
        }
        _buffer += chunk;
        const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The format is settled once, by the first piece of a 2xx reply; a body starting with
        // "data:" counts as a stream even under another content type. Replies with other statuses
        // stay whole in _buffer for _failureFromStatus().
        if (!_modeKnown && status >= 200 && status < 300 && !_buffer.isEmpty()) {
            _modeKnown = true;
            const QByteArray type =
                _reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            _streaming = type.contains("event-stream") || _buffer.startsWith("data:");
        }
        if (_streaming)
            _takeEventLines(false);
    }
    _announceText();
}

void ChatStream::_onFinished() {
    if (_finished)
        return;
    _onReadyRead();
    if (_finished)
        return;
    // Asked before the status and the network error, so that a refused redirect gets its own
    // message rather than a bare HTTP code.
    if (same_origin_redirects::refused(_reply)) {
        _fail(same_origin_redirects::refusedMessage());
        return;
    }
    // Zero when no HTTP answer came at all; the network error below then gives the reason. An HTTP
    // error is handled first because its body may say more than Qt's error code.
    const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) {
        _fail(_failureFromStatus(status));
        return;
    }
    // A stream cut by the server ends like one that stops early; Qt reports the cut either way,
    // depending on when the close arrives.
    const bool streamCut = _streaming && _reply->error() == QNetworkReply::RemoteHostClosedError;
    if (_reply->error() != QNetworkReply::NoError && !streamCut) {
        _fail(networkFailure(_reply->error()));
        return;
    }
    if (_streaming)
        _finishStream();
    else
        _finishBody();
}

// A 401 whose body is {"error": {"message": "Bad key"}} gives "HTTP 401：Bad key"; a body that is
// not UTF-8 or not JSON leaves just "HTTP 401".
QString ChatStream::_failureFromStatus(int status) const {
    QString reason = QStringLiteral("HTTP %1").arg(status);
    if (const auto text = decodeUtf8(_buffer)) {
        const QString message = serviceMessage(QJsonDocument::fromJson(text->toUtf8()).object());
        if (!message.isEmpty())
            reason += QStringLiteral("：") + message;
    }
    return reason;
}

// Server-sent events: "data:" lines make up an event, a blank line ends it.
void ChatStream::_takeEventLines(bool atEnd) {
    // A line without its newline waits in _buffer for the next piece: from "data: x", a blank line
    // and "dat", the event x is dispatched and "dat" stays. With atEnd the remainder is taken as a
    // last line.
    while (!_finished) {
        qsizetype newline = _buffer.indexOf('\n');
        if (newline < 0) {
            if (!atEnd || _buffer.isEmpty())
                return;
            newline = _buffer.size();
        }
        QByteArray line = _buffer.left(newline);
        // At the end of the reply there may be no newline to remove, so the count is held to the
        // buffer's size.
        _buffer.remove(0, qMin(newline + 1, _buffer.size()));
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            _dispatchEvent();
        } else if (line.startsWith("data:")) {
            // Just one space after the colon belongs to the syntax; further ones are data. Several
            // data lines in one event are joined by newlines, so "data: a" and "data: b" give "a",
            // a newline and "b".
            QByteArray data = line.mid(5);
            if (data.startsWith(' '))
                data.remove(0, 1);
            if (!_eventData.isEmpty())
                _eventData += '\n';
            _eventData += data;
        }
        // Comments (":" keep-alives) and other fields carry nothing for us.
    }
}

void ChatStream::_dispatchEvent() {
    // Emptied here so the next event starts afresh. Blank lines after a keep-alive find no data,
    // and events after the end marker are ignored.
    const QByteArray data = std::exchange(_eventData, {});
    if (data.isEmpty() || _sawDone)
        return;
    if (data.trimmed() == "[DONE]") {
        _sawDone = true;
        return;
    }
    const auto text = decodeUtf8(data);
    if (!text) {
        _fail(tr("回复不是有效的 UTF-8 文本"));
        return;
    }
    // Broken JSON gives a null document and thus an empty object, which the next check turns into
    // a failure.
    const QJsonObject event = QJsonDocument::fromJson(text->toUtf8()).object();
    if (event.isEmpty()) {
        _fail(tr("无法读取回复"));
        return;
    }
    if (event.contains(QStringLiteral("error"))) {
        const QString message = serviceMessage(event);
        _fail(message.isEmpty() ? tr("无法读取回复") : message);
        return;
    }
    // Missing or empty fields fall through this chain as an empty text, so an event with only a
    // role, or without choices, adds nothing.
    const QJsonObject choice = event.value(QStringLiteral("choices")).toArray().at(0).toObject();
    const QString delta = choice.value(QStringLiteral("delta"))
                              .toObject()
                              .value(QStringLiteral("content"))
                              .toString();
    // The field is null until the last piece, then a string such as "stop". This marks the reply
    // complete but does not end it: text in the same event is still added, and success waits for
    // the connection to finish.
    if (choice.value(QStringLiteral("finish_reason")).isString())
        _sawDone = true;
    _pending += delta;
}

void ChatStream::_announceText() {
    if (_finished || _pending.isEmpty())
        return;
    // Blank pieces are passed on as well, but do not count as content; _succeed() relies on this.
    _sawText = _sawText || !_pending.trimmed().isEmpty();
    Q_EMIT grew(std::exchange(_pending, {}));
}

void ChatStream::_finishStream() {
    _takeEventLines(true);
    if (_finished)
        return;
    // Covers a last event that no blank line closed; if it was already dispatched, the data is
    // empty and nothing happens.
    _dispatchEvent();
    _announceText();
    if (_finished)
        return;
    if (!_sawDone)
        _fail(tr("回复不完整，连接提前结束"));
    else
        _succeed();
}

void ChatStream::_finishBody() {
    const auto text = decodeUtf8(_buffer);
    if (!text) {
        _fail(tr("回复不是有效的 UTF-8 文本"));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        _fail(tr("无法读取回复"));
        return;
    }
    const QJsonObject object = document.object();
    if (object.contains(QStringLiteral("error"))) {
        const QString message = serviceMessage(object);
        _fail(message.isEmpty() ? tr("无法读取回复") : message);
        return;
    }
    // A reply in one piece holds its text under message, where streamed events use delta.
    _pending = object.value(QStringLiteral("choices"))
                   .toArray()
                   .at(0)
                   .toObject()
                   .value(QStringLiteral("message"))
                   .toObject()
                   .value(QStringLiteral("content"))
                   .toString();
    // A blank text is not announced, so _sawText stays false and _succeed() reports an empty
    // reply.
    if (!_pending.trimmed().isEmpty())
        _announceText();
    _succeed();
}

// Turns into a failure when the reply held no visible text, even though it arrived whole.
void ChatStream::_succeed() {
    if (!_sawText) {
        _fail(tr("回复中没有内容"));
        return;
    }
    // Set before _end() and the signal, so nothing triggered by either can end the request a
    // second time.
    _finished = true;
    _end();
    Q_EMIT succeeded();
}

// The first failure wins; later ones return at once. A key shorter than four characters is not
// masked, as so short a run can also occur in ordinary words.
void ChatStream::_fail(const QString& reason) {
    if (_finished)
        return;
    _finished = true;
    _end();
    QString shown = reason;
    // Some services quote the key they rejected.
    if (_request.apiKey.size() >= 4)
        shown.replace(_request.apiKey, QStringLiteral("***"));
    Q_EMIT failed(shown);
}

void ChatStream::_end() {
    _idle.stop();
    _deadline.stop();
    if (_reply) {
        // Disconnected first because abort() emits finished() at once, which would run
        // _onFinished() again. The reply is not deleted here, where one of its own signals may
        // still be running; it goes with the stream, its parent.
        _reply->disconnect(this);
        _reply->abort();
    }
}
