#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// One text message of a conversation.
struct ChatTextMessage {
    QString id; // a random (version 4) UUID
    QString authorId;
    QDateTime createdAt;
    QString text;
    // Whether later questions carry it as context: questions and the service's replies do, the
    // greeting and error messages do not.
    bool inContext = false;
};

// The ordered, in-memory messages of one conversation. Lives on the UI thread with its view.
class ChatController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<ChatTextMessage>& messages() const { return _messages; }

    // Appends a message with a new id; answers its index.
    int insertMessage(const QString& authorId, const QDateTime& createdAt, const QString& text,
                      bool inContext);
    void updateMessage(int index, const QString& text, bool inContext);
    // Whether later questions carry the message; nothing shown changes.
    void setInContext(int index, bool inContext) { _messages[index].inContext = inContext; }

Q_SIGNALS:
    void messageInserted(int index);
    void messageChanged(int index);

private:
    QList<ChatTextMessage> _messages;
};
