/*
 * The message list is changed before its signal goes out, so a slot that reads messages() at the
 * emitted index finds the new state; updateMessage needs an index that exists.
 */
#include "ui/viewer/widgets/rsb/chat_controller.h"

#include <QUuid>

int ChatController::insertMessage(const QString& authorId, const QDateTime& createdAt,
                                  const QString& text, bool inContext) {
    _messages.append(
        {QUuid::createUuid().toString(QUuid::WithoutBraces), authorId, createdAt, text, inContext});
    Q_EMIT messageInserted(int(_messages.size()) - 1);
    return int(_messages.size()) - 1;
}

void ChatController::updateMessage(int index, const QString& text, bool inContext) {
    ChatTextMessage& message = _messages[index];
    message.text = text;
    message.inContext = inContext;
    Q_EMIT messageChanged(index);
}
