#pragma once

#include "ai/chat_settings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QUrl>

#include <chrono>

class ChatStream;
class QNetworkAccessManager;

// One message of a chat-completions request.
struct ChatTurn {
    QString role; // "system", "user" or "assistant"
    QString content;
};

// One request in flight, as the UI thread sees it; its network side reads the reply on the
// client's network thread (ChatStream). It asks for a streamed reply and also takes a service that
// answers in one piece. Exactly one of succeeded() and failed() ends it, unless abort() ends it
// silently first; then it deletes itself from the event loop. Belongs to its client and to the UI
// thread.
class ChatCompletion : public QObject {
    Q_OBJECT
public:
    ~ChatCompletion() override;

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
    explicit ChatCompletion(ChatStream* stream, QObject* parent);
    // Settles at once, from the event loop, with an error found before any request was sent.
    ChatCompletion(const QString& reason, QObject* parent);

    void _onGrew(const QString& delta);
    // What arrived while the UI thread was busy is shown once, not once per piece.
    void _announce();
    void _settle();

    ChatStream* _stream = nullptr;
    QString _text;
    bool _announcing = false;
    bool _finished = false;
};

// The chat-completion client: `POST {chatBaseUrl}/chat/completions` with the key as bearer
// token, the model, the messages, `max_tokens` and `temperature`. The key goes by the rule of
// credentialed_requests: only over https or to a loopback address, redirects only within the
// same origin. A reply ends with a failure once it has taken the settings' reply time-out in all,
// or grown beyond kMaxReplyBytes, however fast or slowly the service keeps sending and however
// busy the UI thread is: replies are read on the client's own network thread. Deleting the client
// aborts its requests.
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
    ~ChatCompletionClient() override;

    const ChatSettings& settings() const { return _settings; }
    // How long a request may go without receiving anything before it fails.
    void setIdleTimeout(std::chrono::milliseconds timeout) { _idleTimeout = timeout; }

    // Sends one request; the completion is owned by this client.
    ChatCompletion* complete(const QList<ChatTurn>& messages);

    // The request address for a base address, or an empty URL with the reason in `error`.
    static QUrl completionsUrl(const QString& baseUrl, QString* error);

private:
    ChatSettings _settings;
    QThread _network;
    QNetworkAccessManager* _manager; // lives in _network
    std::chrono::milliseconds _idleTimeout = kDefaultIdleTimeout;
};
