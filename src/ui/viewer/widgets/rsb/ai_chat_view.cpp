/*
 * Runs one conversation with the chat service: a question from the composer becomes a message in
 * ChatController, the settings are read, and a request goes out whose signals write the reply back
 * into the controller. ChatMessageList gets that controller and a callback that builds the
 * bubbles. _inFlight counts questions from the moment they are accepted, before a request exists,
 * and drives the thinking row, the stop button and typingChanged. _stops lets a settings callback
 * that comes after a stop be recognised and dropped.
 */
#include "ui/viewer/widgets/rsb/ai_chat_view.h"

#include "ai/chat_completion_client.h"
#include "ui/common/app_theme.h"
#include "ui/common/busy_spinner.h"
#include "ui/common/short_message.h"
#include "ui/viewer/widgets/rsb/chat_bubble.h"
#include "ui/viewer/widgets/rsb/chat_composer.h"
#include "ui/viewer/widgets/rsb/chat_controller.h"
#include "ui/viewer/widgets/rsb/chat_message_list.h"
#include "utils/keychain.h"
#include "utils/logger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

constexpr int kGreetingAgeSeconds = 300;

void printLine(const QString& line) {
    QTextStream(stdout) << line << Qt::endl;
}

} // namespace

AiChatView::AiChatView(QString userId, QString aiId, QWidget* parent)
    : QWidget(parent)
    , _userId(std::move(userId))
    , _aiId(std::move(aiId))
    , _chatController(new ChatController(this)) {
    _messageList = new ChatMessageList(
        _chatController,
        [this](const ChatTextMessage& message, QWidget* bubbleParent) {
            return _buildTextMessage(message, bubbleParent);
        },
        this);

    _settingsHint = new QWidget(this);
    auto* hintRow = new QHBoxLayout(_settingsHint);
    hintRow->setContentsMargins(12, 4, 12, 4);
    _settingsHintText = new QLabel(_settingsHint);
    _settingsHintText->setWordWrap(true);
    auto* hintLink = new QPushButton(tr("前往设置"), _settingsHint);
    hintLink->setAccessibleName(tr("前往 AI 助手设置"));
    hintLink->setFlat(true);
    hintLink->setCursor(Qt::PointingHandCursor);
    AppTheme::follow(hintLink, [hintLink] {
        hintLink->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;")
                                    .arg(AppTheme::current().primary.name()));
    });
    hintRow->addWidget(_settingsHintText, 1);
    hintRow->addWidget(hintLink);
    _settingsHint->setVisible(false);
    connect(hintLink, &QPushButton::clicked, this, &AiChatView::settingsRequested);

    _thinkingRow = new QWidget(this);
    auto* thinking = new QHBoxLayout(_thinkingRow);
    thinking->setContentsMargins(12, 4, 12, 4);
    thinking->setSpacing(8);
    thinking->addWidget(new BusySpinner(16, &ColorScheme::primary, _thinkingRow));
    thinking->addWidget(new QLabel(tr("AI正在思考中..."), _thinkingRow), 1);
    _thinkingRow->setVisible(false);

    _composer = new ChatComposer(this);
    connect(_composer, &ChatComposer::sendRequested, this, &AiChatView::_handleSendMessage);
    connect(_composer, &ChatComposer::stopRequested, this, &AiChatView::stop);
    // The text is only quoted into the input, where the user can still edit it; nothing is sent
    // here. Blank text gets a message, since quote() would ignore it silently.
    connect(_composer, &ChatComposer::askSelectionRequested, this, [this] {
        if (!_documentText)
            return;
        _documentText(this, [this](const QString& text) {
            if (text.trimmed().isEmpty())
                ShortMessage::showMessage(this, tr("没有可询问的文字"));
            else
                askAboutText(text);
        });
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_settingsHint);
    layout->addWidget(_messageList, 1);
    layout->addWidget(_thinkingRow);
    layout->addWidget(_composer);

    // The last argument keeps the greeting out of the context, so _contextBefore() skips it and
    // the service never sees it.
    _chatController->insertMessage(
        _aiId, QDateTime::currentDateTime().addSecs(-kGreetingAgeSeconds), tr(kGreeting), false);
    logger().debug(QStringLiteral("AiChatView: conversation opened"));
}

AiChatView::~AiChatView() {
    // The client goes with the view and aborts what is still under way; nothing arrives later.
    logger().debug(QStringLiteral("AiChatView: conversation closed"));
}

ChatUser AiChatView::_resolveUser(const QString& authorId) {
    if (authorId == QStringLiteral("user123"))
        return {QStringLiteral("user"), tr("用户")};
    return {QStringLiteral("ai"), tr("AI助手")};
}

// Whatever _userId did not write counts as a reply, so the greeting and the error messages also
// get Markdown and a copy button. The bubble is returned without its text.
ChatBubble* AiChatView::_buildTextMessage(const ChatTextMessage& message, QWidget* parent) const {
    const bool mine = message.authorId == _userId;
    auto* bubble =
        new ChatBubble(mine ? &ColorScheme::primary : &ColorScheme::surfaceContainerHighest,
                       mine ? &ColorScheme::onPrimary : &ColorScheme::onSurface, !mine, parent);
    bubble->setAccessibleDescription(_resolveUser(message.authorId).name);
    return bubble;
}

void AiChatView::askAboutText(const QString& text) {
    _composer->quote(text);
}

void AiChatView::_handleSendMessage(const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    logger().debug(QStringLiteral("AiChatView: sending a question"));
    const int question =
        _chatController->insertMessage(_userId, QDateTime::currentDateTime(), text, true);
    // Counted before the settings are read, so the stop button is already there meanwhile. _send()
    // does not count the question again.
    _setInFlight(_inFlight + 1);
    // The settings are read afresh for each question, so a change made in the settings screen
    // counts from the next question on.
    QPointer<AiChatView> self(this);
    // The callback may run after the view is gone, hence the QPointer. It also compares stop
    // counts: a question asked at _stops 0 is dropped once a stop() has made it 1.
    readChatSettings([self, question, stops = _stops](const ChatSettings& settings) {
        // A question stopped while its settings were read is not sent at all.
        if (self && self->_stops == stops)
            self->_send(question, settings);
    });
}

// Expects the question to be in the controller and counted in _inFlight. A missing address or key
// only shows the hint; the request is started all the same.
void AiChatView::_send(int questionIndex, const ChatSettings& settings) {
    _showSettingsHint(settings);
    if (!_chatOpenAI || _chatOpenAI->settings() != settings) {
        // Requests under way keep their old client; it goes with the view.
        _chatOpenAI = new ChatCompletionClient(settings, this);
    }
    // The order is system prompt, earlier turns, question; _contextBefore() leaves the question
    // itself out, so it is not sent twice.
    QList<ChatTurn> turns{{QStringLiteral("system"), kSystemPrompt}};
    turns += _contextBefore(questionIndex);
    turns.append({QStringLiteral("user"), _chatController->messages().at(questionIndex).text});
    ChatCompletion* completion = _chatOpenAI->complete(turns);
    // The handlers are connected only after complete() has returned, so a signal emitted inside
    // that call would be missed.
    _requests.append(completion);

    // Shared by the text and failure handlers below. Each request has its own, so parallel replies
    // grow in separate messages.
    auto reply = std::make_shared<int>(-1); // the reply's message, once text arrives
    connect(completion, &ChatCompletion::textReceived, this, [this, reply](const QString& text) {
        if (*reply < 0)
            *reply =
                _chatController->insertMessage(_aiId, QDateTime::currentDateTime(), text, true);
        else
            _chatController->updateMessage(*reply, text, true);
    });
    connect(completion, &ChatCompletion::succeeded, this, [this, completion](const QString& text) {
        printLine(QStringLiteral("AI回复：") + text);
        logger().debug(QStringLiteral("AiChatView: reply complete"));
        _requests.removeAll(completion);
        _setInFlight(_inFlight - 1);
    });
    connect(completion, &ChatCompletion::failed, this,
            [this, completion, questionIndex, reply](const QString& reason) {
                const QString message = tr("抱歉，发生错误：") + reason;
                printLine(message);
                logger().debug(QStringLiteral("AiChatView: request failed"), reason);
                // A question without its answer would be asked again with the next one.
                _chatController->setInContext(questionIndex, false);
                if (*reply >= 0)
                    _chatController->setInContext(*reply, false);
                _chatController->insertMessage(_aiId, QDateTime::currentDateTime(), message, false);
                _requests.removeAll(completion);
                _setInFlight(_inFlight - 1);
            });
}

// Walks back from the message before `index` and prepends, which keeps the turns in chronological
// order. The message that exceeds the budget ends the walk, even if an older one would fit; a
// total of exactly 12000 still passes. With a 3000-character reply after a 10000-character
// question, the reply is taken, the question brings `used` to 13000, and the reply is then removed
// too, leaving no context.
QList<ChatTurn> AiChatView::_contextBefore(int index) const {
    QList<ChatTurn> turns;
    int used = 0;
    for (int i = index - 1; i >= 0; --i) {
        const ChatTextMessage& message = _chatController->messages().at(i);
        if (!message.inContext)
            continue;
        used += int(message.text.size());
        if (used > kContextBudget) {
            // A reply without its question would only confuse; the context starts with a question.
            while (!turns.isEmpty() && turns.first().role != QStringLiteral("user"))
                turns.removeFirst();
            break;
        }
        turns.prepend(
            {message.authorId == _userId ? QStringLiteral("user") : QStringLiteral("assistant"),
             message.text});
    }
    return turns;
}

// A question whose settings are still being read has no entry in _requests. Raising _stops is what
// cancels it, and setting the count to 0 instead of subtracting covers it as well.
void AiChatView::stop() {
    ++_stops;
    // The list is emptied before the first abort, so a handler that removes its completion
    // meanwhile does not change the list being walked.
    for (const QPointer<ChatCompletion>& completion : std::exchange(_requests, {}))
        if (completion)
            completion->abort();
    _setInFlight(0);
}

// All changes of _inFlight go through here. typingChanged is emitted when the count goes from 0 to
// 1, but not from 1 to 2, and only after the widgets show the new state.
void AiChatView::_setInFlight(int count) {
    const bool was = isTyping();
    _inFlight = count;
    _thinkingRow->setVisible(isTyping());
    _composer->setBusy(isTyping());
    if (was != isTyping())
        Q_EMIT typingChanged(isTyping());
}

void AiChatView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _refreshSettingsHint();
}

void AiChatView::_refreshSettingsHint() {
    QPointer<AiChatView> self(this);
    readChatSettings([self](const ChatSettings& settings) {
        if (self)
            self->_showSettingsHint(settings);
    });
}

// The note about a key held in memory is reached only when address and key are both present. An
// address of spaces alone counts as missing. Without any text the hint is hidden.
void AiChatView::_showSettingsHint(const ChatSettings& settings) {
    const bool noAddress = settings.baseUrl.trimmed().isEmpty();
    const bool noKey = settings.apiKey.isEmpty();
    QString text;
    if (noAddress && noKey)
        text = tr("尚未设置接口地址和 API 密钥");
    else if (noAddress)
        text = tr("尚未设置接口地址");
    else if (noKey)
        text = tr("尚未设置 API 密钥");
    else if (isSecretHeldInMemory(ChatSettings::kApiKeyKey))
        text = tr("API 密钥未存入系统钥匙串：%1").arg(secretHeldInMemoryNotice());
    _settingsHintText->setText(text);
    _settingsHint->setVisible(!text.isEmpty());
}
