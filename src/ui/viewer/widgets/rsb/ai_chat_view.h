#pragma once

#include "ai/chat_settings.h"
#include "ui/viewer/widgets/rsb/document_text_source.h"

#include <QPointer>
#include <QWidget>

class ChatBubble;
class ChatCompletion;
class ChatCompletionClient;
class ChatComposer;
class ChatController;
class ChatMessageList;
struct ChatTextMessage;
struct ChatTurn;
class QLabel;
class QPushButton;

// Who wrote a message, as the conversation shows it.
struct ChatUser {
    QString id;
    QString name;
};

// The AI chat of a reader tab's right panel: the conversation, the composer and, while replies
// are under way, the "AI正在思考中..." row. Each question goes with the system prompt and the
// recent turns of this conversation to the chat-completion service, and the reply grows in its
// bubble as it streams in; a question that failed, and what arrived of its reply, are not sent
// again as context. The conversation lives as long as the view; closing the view aborts its
// requests.
class AiChatView : public QWidget {
    Q_OBJECT
public:
    // The prompt goes to the service as it stands; the greeting is shown translated.
    static inline const QString kSystemPrompt =
        QStringLiteral("您是一个AI助手，请回答用户的问题。");
    static constexpr const char* kGreeting = QT_TR_NOOP("您好！我是AI助手，有什么可以帮您的吗？");
    // Earlier turns are sent, newest first, until they reach about this many characters.
    static constexpr int kContextBudget = 12000;

    AiChatView(QString userId, QString aiId, QWidget* parent = nullptr);
    ~AiChatView() override;

    // Where "询问所选内容" takes its text from; without a source the button does nothing.
    void setDocumentTextSource(DocumentTextSource source) { _documentText = std::move(source); }

    // Puts `text` into the composer as a quoted passage to ask about.
    void askAboutText(const QString& text);

    // Sends `text` as the user's question, unless it is blank.
    void _handleSendMessage(const QString& text);
    // Ends the replies under way, keeping what has arrived.
    void stop();

    static ChatUser _resolveUser(const QString& authorId);

    bool isTyping() const { return _inFlight > 0; }
    ChatController* chatController() const { return _chatController; }
    ChatMessageList* messageList() const { return _messageList; }
    ChatComposer* composer() const { return _composer; }
    QWidget* thinkingRow() const { return _thinkingRow; }
    QWidget* settingsHint() const { return _settingsHint; }
    // What the hint says: which of address and key is missing, or that the key lives in memory.
    QLabel* settingsHintText() const { return _settingsHintText; }
    // The client made for the first question; null before it.
    ChatCompletionClient* client() const { return _chatOpenAI; }

Q_SIGNALS:
    void typingChanged(bool typing);
    // The user asked to edit the chat settings.
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ChatBubble* _buildTextMessage(const ChatTextMessage& message, QWidget* parent) const;
    QList<ChatTurn> _contextBefore(int index) const;
    void _send(int questionIndex, const ChatSettings& settings);
    void _setInFlight(int count);
    void _refreshSettingsHint();
    void _showSettingsHint(const ChatSettings& settings);

    QString _userId;
    QString _aiId;
    ChatController* _chatController;
    ChatCompletionClient* _chatOpenAI = nullptr;
    QList<QPointer<ChatCompletion>> _requests;
    int _inFlight = 0;
    int _stops = 0; // how often stop() ran
    DocumentTextSource _documentText;

    ChatMessageList* _messageList;
    QWidget* _settingsHint;
    QLabel* _settingsHintText;
    QWidget* _thinkingRow;
    ChatComposer* _composer;
};
