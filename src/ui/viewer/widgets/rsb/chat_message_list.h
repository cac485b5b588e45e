#pragma once

#include <QScrollArea>

#include <functional>

class ChatBubble;
class ChatController;
struct ChatTextMessage;
class QVBoxLayout;

// The conversation as a scrolling column of bubbles, oldest at the top. It follows the
// controller and keeps the newest message in view while the user has not scrolled away.
class ChatMessageList : public QScrollArea {
    Q_OBJECT
public:
    using BubbleBuilder = std::function<ChatBubble*(const ChatTextMessage&, QWidget* parent)>;

    ChatMessageList(ChatController* controller, BubbleBuilder build, QWidget* parent = nullptr);

    // The bubbles in message order.
    QList<ChatBubble*> bubbles() const { return _bubbles; }

private:
    void _insert(int index);
    void _change(int index);

    ChatController* _controller;
    BubbleBuilder _build;
    QVBoxLayout* _column;
    QList<ChatBubble*> _bubbles;
    bool _atBottom = true;
};
