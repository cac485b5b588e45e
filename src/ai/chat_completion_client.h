#pragma once

#include "ai/chat_settings.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkReply;

// One message of a chat-completions request.
struct ChatTurn {
    QString role; // "system", "user" or "assistant"
    QString content;
};

// One request in flight. It asks for a streamed reply and also takes a service that answers in
// one piece. Exactly one of succeeded() and failed() ends it, unless abort() ends it silently
// first; then it deletes itself from the event loop. Belongs to its client and to the UI thread.
class ChatCompletion : public QObject {
    Q_OBJECT
public:
    // The reply's text so far.
    const QString& text() const { return _text; }
    bool isFinished() const { return _finished; }
    // Stops the request; no further signal.
    void abort();

Q_SIGNALS:
    // More of the reply arrived; `text` is all of it so far.
    void textReceived(const QString& text);
    void succeeded(const QString& text);
    // `reason` is short, readable, and never holds the API key.
    void failed(const QString& reason);

private:
    friend class ChatCompletionClient;
    ChatCompletion(QNetworkReply* reply, QString apiKey, std::chrono::milliseconds idleTimeout,
                   std::chrono::seconds deadline, QObject* parent);
    // Settles at once, from the event loop, with an error found before any request was sent.
    ChatCompletion(const QString& reason, QObject* parent);

    void _onReadyRead();
    void _onFinished();
    void _takeEventLines(bool atEnd);
    void _dispatchEvent();
    void _announceText();
    void _finishStream();
    void _finishBody();
    void _succeed();
    void _fail(const QString& reason);
    void _end();
    QString _failureFromStatus(int status) const;

    QNetworkReply* _reply = nullptr;
    QString _apiKey;
    QTimer _idle;
    QTimer _deadline;
    QByteArray _buffer;
    qint64 _received = 0;
    bool _streaming = false;
    bool _modeKnown = false;
    QByteArray _eventData;
    bool _sawDone = false;
    // Whether events of the chunk being read added to the text; it is announced once per chunk.
    bool _textGrew = false;
    QString _text;
    bool _finished = false;
};

// The chat-completion client: `POST {chatBaseUrl}/chat/completions` with the key as bearer
// token, the model, the messages, `max_tokens` and `temperature`. The key goes by the rule of
// credentialed_requests: only over https or to a loopback address, redirects only within the
// same origin. A reply ends with a failure once it has taken the settings' reply time-out in all,
// or grown beyond kMaxReplyBytes, however fast or slowly the service keeps sending. Deleting the
// client aborts its requests.
class ChatCompletionClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultIdleTimeout{60000};
    // A reply beyond this many bytes is refused rather than held in memory.
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
    // A reply is taken in pieces of at most this many bytes, so the cap is checked as it grows
    // and the panel is told once per piece, not once per event.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    explicit ChatCompletionClient(ChatSettings settings, QObject* parent = nullptr);

    const ChatSettings& settings() const { return _settings; }
    // How long a request may go without receiving anything before it fails.
    void setIdleTimeout(std::chrono::milliseconds timeout) { _idleTimeout = timeout; }

    // Sends one request; the completion is owned by this client.
    ChatCompletion* complete(const QList<ChatTurn>& messages);

    // The request address for a base address, or an empty URL with the reason in `error`.
    static QUrl completionsUrl(const QString& baseUrl, QString* error);

private:
    ChatSettings _settings;
    QNetworkAccessManager _manager;
    std::chrono::milliseconds _idleTimeout = kDefaultIdleTimeout;
};
