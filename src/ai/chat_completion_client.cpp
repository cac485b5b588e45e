/*
 * Turns a list of chat turns into a JSON POST and carries its reply from the network thread back
 * to the UI thread. complete() builds the request, wraps it in a ChatStream and returns a
 * ChatCompletion already connected to it. The stream then moves to the network thread, and its
 * signals come back queued. The completion gathers the pieces in _text, announces them in batches
 * and settles when the stream reports its end.
 */
#include "ai/chat_completion_client.h"

#include "ai/detail/chat_stream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

ChatCompletionClient::ChatCompletionClient(ChatSettings settings, QObject* parent)
    : QObject(parent)
    , _settings(std::move(settings))
    , _manager(new QNetworkAccessManager) {
    _network.setObjectName(QStringLiteral("chat network"));
    // Made without a parent because Qt refuses to move an object that has one to another thread.
    _manager->moveToThread(&_network);
    _network.start();
}

ChatCompletionClient::~ChatCompletionClient() {
    // Each completion lets go of its stream; the thread deletes the streams and the manager (and
    // with them the requests) as it ends.
    qDeleteAll(findChildren<ChatCompletion*>(Qt::FindDirectChildrenOnly));
    _manager->deleteLater();
    _network.quit();
    // The QThread is a member, so its thread must have ended before the member is destroyed.
    _network.wait();
}

QUrl ChatCompletionClient::completionsUrl(const QString& baseUrl, QString* error) {
    const QString base = baseUrl.trimmed();
    if (base.isEmpty()) {
        *error = tr("未设置接口地址，请在设置的“AI 助手”中填写");
        return {};
    }
    QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (base.contains(QLatin1Char(' ')) || !url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("https") && scheme != QStringLiteral("http"))) {
        *error = tr("接口地址无效，应以 https:// 开头");
        return {};
    }
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/chat/completions"));
    return url;
}

ChatCompletion* ChatCompletionClient::complete(const QList<ChatTurn>& messages) {
    QString error;
    const QUrl url = completionsUrl(_settings.baseUrl, &error);
    // An address error still yields a completion, which reports it only from the event loop; the
    // caller has time to connect to failed().
    if (url.isEmpty())
        return new ChatCompletion(error, this);
    const QString key = _settings.apiKey.trimmed();

    QJsonArray list;
    for (const ChatTurn& turn : messages)
        list.append(QJsonObject{{QStringLiteral("role"), turn.role},
                                {QStringLiteral("content"), turn.content}});
    const QJsonObject body{
        {QStringLiteral("model"), _settings.model},
        {QStringLiteral("messages"), list},
        {QStringLiteral("max_tokens"), _settings.maxTokens},
        {QStringLiteral("temperature"), _settings.temperature},
        {QStringLiteral("stream"), true},
    };
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "text/event-stream, application/json");
    const QByteArray encoded = QJsonDocument(body).toJson(QJsonDocument::Compact);
    if (!key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    auto* stream = new ChatStream(
        {request, encoded, key, _idleTimeout, std::chrono::seconds(_settings.replyTimeoutSeconds)});
    // The order matters: the completion connects its slots while the stream is still idle, the
    // move takes the stream's child timers along, and the queued call then runs start() on the
    // network thread. No signal can be sent before someone listens.
    auto* completion = new ChatCompletion(stream, this);
    stream->moveToThread(&_network);
    QMetaObject::invokeMethod(
        stream, [stream, manager = _manager] { stream->start(manager); }, Qt::QueuedConnection);
    return completion;
}

ChatCompletion::ChatCompletion(ChatStream* stream, QObject* parent)
    : QObject(parent)
    , _stream(stream) {
    connect(stream, &ChatStream::grew, this, &ChatCompletion::_onGrew);
    connect(stream, &ChatStream::succeeded, this, [this] {
        _settle();
        Q_EMIT succeeded(_text);
    });
    connect(stream, &ChatStream::failed, this, [this](const QString& reason) {
        _settle();
        Q_EMIT failed(reason);
    });
}

ChatCompletion::ChatCompletion(const QString& reason, QObject* parent)
    : QObject(parent) {
    QTimer::singleShot(0, this, [this, reason] {
        _finished = true;
        deleteLater();
        Q_EMIT failed(reason);
    });
}

ChatCompletion::~ChatCompletion() {
    if (_stream)
        _stream->deleteLater(); // in its thread, where it aborts the request
}

void ChatCompletion::abort() {
    if (_finished)
        return;
    // Pieces already queued from the network thread are dropped by _onGrew() from here on; the
    // request itself is aborted when the destructor releases the stream.
    _finished = true;
    deleteLater();
}

// Joins bursts: if three pieces wait in the event queue, the first posts _announce() behind the
// other two, so one textReceived() shows all three.
void ChatCompletion::_onGrew(const QString& delta) {
    if (_finished)
        return;
    _text += delta;
    // Pieces already queued behind this one are added before the text is shown.
    if (!std::exchange(_announcing, true))
        QMetaObject::invokeMethod(this, &ChatCompletion::_announce, Qt::QueuedConnection);
}

void ChatCompletion::_announce() {
    // _settle() may have shown the text already; the flag is then false and the call still queued
    // does nothing.
    if (_finished || !std::exchange(_announcing, false))
        return;
    Q_EMIT textReceived(_text);
}

// Shows the text not shown yet, then ends: the signal that follows is the last.
void ChatCompletion::_settle() {
    _announce();
    _finished = true;
    deleteLater();
}
