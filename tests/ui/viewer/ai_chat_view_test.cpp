/*
 * Tests the AI chat panel from typed question to finished reply, against a local server that plays
 * the chat service. The preferences hold the address and key and are written before a view is
 * built; a question then goes through the composer or the view's send handler to the chat
 * controller, which posts the history, and the reply grows in one message as its pieces arrive.
 * While a reply is awaited the view counts as typing, and most tests wait for that to end. Others
 * cover what is left out of the history, the hint about missing settings, stopping a reply, and
 * the chat inside the right side bar.
 */
#include "ai/chat_settings.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/rsb/ai_chat_view.h"
#include "ui/viewer/widgets/rsb/chat_bubble.h"
#include "ui/viewer/widgets/rsb/chat_composer.h"
#include "ui/viewer/widgets/rsb/chat_controller.h"
#include "ui/viewer/widgets/rsb/chat_message_list.h"
#include "ui/viewer/widgets/rsb/r_side_bar.h"
#include "utils/keychain.h"
#include "utils/preferences.h"

#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QUuid>

namespace {

// The stored base address ends in "/v1"; the rest of this path is added by the code that sends the
// request.
const QByteArray kPath = "/v1/chat/completions";

// Builds one server-sent event; the blank line at the end is what completes it. For "好" the result
// is data: {"choices":[{"delta":{"content":"好"},"index":0}]} followed by two line breaks.
QByteArray streamEvent(const QString& delta) {
    const QJsonObject choice{{"index", 0}, {"delta", QJsonObject{{"content", delta}}}};
    return "data: " +
           QJsonDocument(QJsonObject{{"choices", QJsonArray{choice}}})
               .toJson(QJsonDocument::Compact) +
           "\n\n";
}

// Each piece becomes its own chunk and the end marker one more, with delayMs between chunks. Two
// pieces thus make three chunks, and a large delay gives a test time to act in the middle of a
// reply.
CannedResponse streamed(const QStringList& pieces, int delayMs = 10) {
    QList<QByteArray> chunks;
    for (const QString& piece : pieces)
        chunks << streamEvent(piece);
    chunks << "data: [DONE]\n\n";
    CannedResponse response = CannedResponse::stream(chunks, "text/event-stream");
    response.chunkDelayMs = delayMs;
    return response;
}

// The messages of a recorded request as "role: content" lines.
QStringList sentMessages(const RecordedRequest& request) {
    QStringList lines;
    for (const QJsonValue& message :
         QJsonDocument::fromJson(request.body).object().value("messages").toArray())
        lines << message.toObject().value("role").toString() + ": " +
                     message.toObject().value("content").toString();
    return lines;
}

class AiChatViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto prefs = openPreferences();
        prefs->clear();
        prefs->setValue(ChatSettings::kBaseUrlKey, server.baseUrl() + "/v1");
        // Without a keychain in the tests, the key is read from its older preference.
        prefs->setValue(ChatSettings::kApiKeyKey, "sk-view");
        // Writes the values out before the view is built, because prefs is still open at that
        // point and the view reads the settings through an object of its own.
        prefs->sync();
        view = std::make_unique<AiChatView>("user123", "ai_assistant");
        view->resize(250, 600);
        view->show();
    }
    // Keeps the address and key of this test's server from reaching the next test.
    void TearDown() override { openPreferences()->clear(); }

    // This is the live list, which grows as replies come in, so a reference to one of its elements
    // should not be kept across a wait. texts() returns copies instead.
    const QList<ChatTextMessage>& messages() const { return view->chatController()->messages(); }
    QStringList texts() const {
        QStringList list;
        for (const ChatTextMessage& message : messages())
            list << message.text;
        return list;
    }
    // Typing must begin inside the call. Without the first check, a question that was never sent
    // would make the wait succeed at once. A failed request ends typing too, so this also serves
    // the error tests.
    void ask(const QString& question) {
        view->_handleSendMessage(question);
        ASSERT_TRUE(view->isTyping());
        ASSERT_TRUE(waitUntil([&] { return !view->isTyping(); }));
    }

    // Declared before the view so that it is destroyed after it: a view that still has a request
    // open never outlives its server.
    TestHttpServer server;
    std::unique_ptr<AiChatView> view;
};

TEST_F(AiChatViewTest, GreetsWithAMessageFiveMinutesOld) {
    ASSERT_EQ(messages().size(), 1);
    const ChatTextMessage& greeting = messages().first();
    EXPECT_EQ(greeting.authorId, "ai_assistant");
    EXPECT_EQ(greeting.text, "您好！我是AI助手，有什么可以帮您的吗？");
    // Five minutes are 300 seconds; the 5 seconds of tolerance cover the time between building the
    // view and this check.
    EXPECT_NEAR(greeting.createdAt.secsTo(QDateTime::currentDateTime()), 300, 5);
    // A string that is not a UUID parses to a null one, whose version is not Random, so this
    // checks the format as well.
    EXPECT_EQ(QUuid::fromString(greeting.id).version(), QUuid::Random);
    EXPECT_FALSE(view->isTyping());
    EXPECT_FALSE(view->thinkingRow()->isVisible());
}

TEST_F(AiChatViewTest, BlankInputSendsNothing) {
    // Tries both ways in, the handler called directly and the composer's button, since either
    // could let a blank question through.
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral(" \n\t ")}) {
        view->_handleSendMessage(blank);
        view->composer()->input()->setPlainText(blank);
        view->composer()->sendButton()->click();
    }
    // Gives a request sent by mistake time to reach the server before its absence is checked.
    QTest::qWait(50);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(view->isTyping());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AiChatViewTest, StreamsTheReplyIntoOneBubbleAndSendsEarlierTurnsAsContext) {
    server.respond(kPath, streamed({"第一", "个回答"}));
    view->composer()->input()->setPlainText(" 第一个问题 ");
    view->composer()->sendButton()->click();
    // Checked right after the click, before the event loop runs again: the box empties and the
    // thinking row appears without waiting for the server.
    EXPECT_TRUE(view->composer()->input()->toPlainText().isEmpty());
    EXPECT_TRUE(view->thinkingRow()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !view->isTyping(); }));
    EXPECT_FALSE(view->thinkingRow()->isVisible());
    // The question as typed, the reply in one message.
    EXPECT_EQ(texts(), QStringList({AiChatView::kGreeting, " 第一个问题 ", "第一个回答"}));
    EXPECT_EQ(messages()[1].authorId, "user123");
    EXPECT_EQ(messages()[2].authorId, "ai_assistant");
    ASSERT_EQ(view->messageList()->bubbles().size(), 3);
    EXPECT_EQ(view->messageList()->bubbles()[2]->accessibleName(), "第一个回答");

    // Puts a failed turn between two good ones; the next request must carry neither its question
    // nor its error message.
    server.respond(kPath, CannedResponse::json(R"({"error":{"message":"busy"}})", 503));
    ask("第二个问题");
    server.clear();
    server.respond(kPath, streamed({"好"}));
    ask("接着呢");
    ASSERT_EQ(server.requests().size(), 1);
    // The greeting is not sent either, although it is in the list. The two spaces after "user:"
    // are one from the joining and one from the question, which is sent exactly as it was typed.
    EXPECT_EQ(sentMessages(server.requests().first()),
              QStringList({"system: 您是一个AI助手，请回答用户的问题。", "user:  第一个问题 ",
                           "assistant: 第一个回答", "user: 接着呢"}));
    EXPECT_EQ(server.requests().first().header("Authorization"), "Bearer sk-view");
}

TEST_F(AiChatViewTest, AFailedQuestionAndWhatArrivedOfItsReplyAreNotSentAgain) {
    // Takes away the end marker and has the server break the stream, so the client holds "半个" but
    // never learns that the reply is complete.
    CannedResponse cut = streamed({"半个"});
    cut.chunks.removeLast(); // no end of the stream
    cut.kind = CannedResponse::Kind::cutStream;
    const struct {
        const char* name;
        CannedResponse failure;
    } cases[] = {
        {"HTTP 500", CannedResponse::json(R"({"error":{"message":"boom"}})", 500)},
        {"a stream cut after part of the reply", cut},
    };
    for (const auto& [name, failure] : cases) {
        SCOPED_TRACE(name);
        // A new view starts a new conversation, so the turns of the first case do not show up in
        // the history of the second.
        view = std::make_unique<AiChatView>("user123", "ai_assistant");
        server.clear();
        server.respond(kPath, streamed({"答一"}));
        ask("问一");
        // Replaces the response set for the same path; the question before it had already been
        // answered.
        server.respond(kPath, failure);
        ask("失败的问题");
        ASSERT_TRUE(texts().last().startsWith("抱歉，发生错误：")) << texts().last().toStdString();
        server.clear();
        server.respond(kPath, streamed({"好"}));
        ask("下一个问题");
        ASSERT_EQ(server.requests().size(), 1);
        // The question that failed, the part of a reply and the error text are all missing, while
        // the good turn before them is kept.
        EXPECT_EQ(sentMessages(server.requests().first()),
                  QStringList({"system: " + AiChatView::kSystemPrompt, "user: 问一",
                               "assistant: 答一", "user: 下一个问题"}));
    }
}

TEST_F(AiChatViewTest, TheHintSaysWhatIsMissing) {
    server.respond(kPath, streamed({"好"}));
    const QString address = server.baseUrl() + "/v1";
    const struct {
        QString baseUrl;
        QString key;
        QString hint; // empty: no hint
    } cases[] = {
        {"", "", "尚未设置接口地址和 API 密钥"},
        {"", "sk-view", "尚未设置接口地址"},
        {address, "", "尚未设置 API 密钥"},
        {address, "sk-view", ""},
    };
    for (const auto& [baseUrl, key, hint] : cases) {
        SCOPED_TRACE(hint.toStdString());
        {
            // The inner block closes the preferences, and so writes them, before the view is
            // built.
            auto prefs = openPreferences();
            prefs->clear();
            prefs->setValue(ChatSettings::kBaseUrlKey, baseUrl);
            // A missing key is left unset while a missing address is stored as an empty string;
            // both have to count as not set.
            if (!key.isEmpty())
                prefs->setValue(ChatSettings::kApiKeyKey, key);
        }
        view = std::make_unique<AiChatView>("user123", "ai_assistant");
        view->show();
        // A question is sent with the settings just read, and the hint follows them.
        ask("你好");
        // The question is asked in each case, also without an address or key: it then ends in an
        // error message, and the hint must be right after that too.
        EXPECT_EQ(view->settingsHint()->isVisible(), !hint.isEmpty());
        EXPECT_EQ(view->settingsHintText()->text(), hint);
    }
}

TEST_F(AiChatViewTest, AKeyTheKeychainCannotTakeIsUsedAndTheHintSaysItWillBeForgotten) {
    // SetUp stored a key in the older preference; it has to go, or the request could succeed with
    // that one.
    openPreferences()->remove(ChatSettings::kApiKeyKey);
    ChatSettings settings;
    settings.baseUrl = server.baseUrl() + "/v1";
    settings.apiKey = "sk-only-in-memory";
    QString error;
    bool saved = false;
    // The result may come later through the callback, so the error is kept and waited for. An
    // empty error means that the key was stored.
    saveChatSettings(settings, [&](const QString& e) {
        error = e;
        saved = true;
    });
    ASSERT_TRUE(waitUntil([&] { return saved; }));
    // With a working keychain the key is not just held in memory, and there is nothing left to
    // test here.
    if (error.isEmpty())
        GTEST_SKIP() << "this machine has a keychain";
    server.respond(kPath, streamed({"好"}));
    view = std::make_unique<AiChatView>("user123", "ai_assistant");
    view->show();
    ask("你好");
    EXPECT_EQ(texts().last(), "好");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().header("Authorization"), "Bearer sk-only-in-memory");
    EXPECT_TRUE(view->settingsHint()->isVisible());
    EXPECT_EQ(view->settingsHintText()->text(),
              "API 密钥未存入系统钥匙串：" + secretHeldInMemoryNotice());
    // Reads the raw file instead of asking for the value, so the key would be found under whatever
    // name it had been written.
    QFile file(openPreferences()->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("sk-only-in-memory"));
    // Emptied, the key is gone for this run too.
    saved = false;
    settings.apiKey.clear();
    // Saving an empty key removes it. The error is ignored because only the copy in memory matters
    // here.
    saveChatSettings(settings, [&](const QString&) { saved = true; });
    ASSERT_TRUE(waitUntil([&] { return saved; }));
    EXPECT_FALSE(isSecretHeldInMemory(ChatSettings::kApiKeyKey));
}

// Either long question fits the budget alone, but 7000 and 7000 characters together do not. The
// older turn is dropped as a whole: its short answer would have fit, yet it goes with its
// question.
TEST_F(AiChatViewTest, KeepsOnlyTheNewestTurnsWithinTheContextBudget) {
    server.respond(kPath, streamed({"答"}));
    const QString older(7000, QChar('a'));
    const QString newer(7000, QChar('b'));
    ask(older);
    ask(newer);
    server.clear();
    server.respond(kPath, streamed({"答"}));
    ask("问");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(sentMessages(server.requests().first()),
              QStringList({"system: " + AiChatView::kSystemPrompt, "user: " + newer,
                           "assistant: 答", "user: 问"}));
}

TEST_F(AiChatViewTest, AFailureBecomesOneErrorMessageAndThePanelStaysUsable) {
    // The server repeats the key in its message, and the text shown in the conversation must have
    // it masked as ***.
    server.respond(kPath, CannedResponse::json(R"({"error":{"message":"bad key sk-view"}})", 401));
    ask("你好");
    EXPECT_EQ(texts().last(), "抱歉，发生错误：HTTP 401：bad key ***");
    // The greeting, the question and one error message; a failure must not leave an empty reply
    // beside it.
    EXPECT_EQ(messages().size(), 3);
    server.respond(kPath, streamed({"恢复了"}));
    ask("再试");
    EXPECT_EQ(texts().last(), "恢复了");
}

TEST_F(AiChatViewTest, StaysTypingWhileAnyQuestionIsInFlight) {
    // Chooses the answer by the last message of the request, which is the question just asked. The
    // quick one is a plain JSON body, which the client has to accept in place of a stream.
    server.respondWith(kPath, [](const RecordedRequest& request) {
        if (sentMessages(request).last() != "user: 慢")
            return CannedResponse::json(R"({"choices":[{"message":{"content":"快的回答"}}]})");
        CannedResponse slow = streamed({"慢的", "回答"}, 300);
        // A line that starts with a colon is a comment in an event stream and carries no text. It
        // delays the first piece of the slow reply by another 300 ms, so the quick reply gets into
        // the list first.
        slow.chunks.prepend(": keep-alive\n\n");
        return slow;
    });
    view->_handleSendMessage("慢");
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    view->_handleSendMessage("快");
    ASSERT_TRUE(waitUntil([&] { return texts().contains("快的回答"); }));
    // One reply is complete but the slow one is not, so typing depends on all open requests and
    // not on the latest.
    EXPECT_TRUE(view->isTyping());
    EXPECT_TRUE(view->thinkingRow()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !view->isTyping(); }));
    // Replies go in as they arrive.
    EXPECT_EQ(texts().mid(1), QStringList({"慢", "快", "快的回答", "慢的回答"}));
}

TEST_F(AiChatViewTest, StopEndsTheReplyAndKeepsWhatArrived) {
    // With 400 ms between the pieces, the button is pressed after "开头" and before the next one.
    server.respond(kPath, streamed({"开头", "，后面", "还有"}, 400));
    view->_handleSendMessage("说长一点");
    ASSERT_TRUE(waitUntil([&] { return texts().last() == "开头"; }));
    EXPECT_TRUE(view->composer()->stopButton()->isVisible());
    view->composer()->stopButton()->click();
    EXPECT_FALSE(view->isTyping());
    EXPECT_FALSE(view->composer()->stopButton()->isVisible());
    // Longer than the 400 ms gap, so the next piece would have shown up by now if the request were
    // still running.
    QTest::qWait(600);
    EXPECT_EQ(texts().mid(1), QStringList({"说长一点", "开头"}));
}

TEST_F(AiChatViewTest, WithoutSettingsPointsToThemAndAnswersWithAnError) {
    // SetUp built its view with settings in place, so they are cleared and a new view is made
    // without them.
    openPreferences()->clear();
    view = std::make_unique<AiChatView>("user123", "ai_assistant");
    view->show();
    // Nothing has been asked yet: the hint must appear by itself, though not necessarily at once.
    ASSERT_TRUE(waitUntil([&] { return view->settingsHint()->isVisible(); }));
    ask("你好");
    EXPECT_TRUE(texts().last().startsWith("抱歉，发生错误：未设置接口地址"));
    // The missing address is noticed before anything is sent.
    EXPECT_TRUE(server.requests().isEmpty());
}

// Markdown is rendered, so the asterisks vanish and the word turns bold, but HTML tags stay as
// literal text. An image tag in a reply thus cannot make the view open a local file.
TEST_F(AiChatViewTest, RepliesShowMarkdownAndRawHtmlAsText) {
    server.respond(kPath,
                   streamed({"**粗体** <b>不是标签</b> <img src=\"file:///etc/hostname\">"}));
    ask("格式");
    ChatBubble* reply = view->messageList()->bubbles().last();
    QTextDocument* document = reply->textView()->document();
    EXPECT_EQ(document->toPlainText(), "粗体 <b>不是标签</b> <img src=\"file:///etc/hostname\">");
    QTextCursor cursor(document);
    // charFormat() describes the character before the cursor, so position 1 reads the format of
    // the first one, "粗".
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    // The reply has a copy button and the question has none, which is how the two kinds of bubble
    // are told apart here.
    ASSERT_NE(reply->copyButton(), nullptr);
    EXPECT_TRUE(reply->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The question is shown as typed, without Markdown.
    EXPECT_EQ(view->messageList()->bubbles()[1]->copyButton(), nullptr);
}

TEST_F(AiChatViewTest, TheComposersButtonsShowWholeWhileARepliesComes) {
    ChatComposer* composer = view->composer();
    // SetUp makes the view just 250 pixels wide, so the stop button that joins the row when busy
    // competes for little space.
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        composer->setBusy(busy);
        // Lets the layout place the buttons for the new state before their geometry is read.
        QApplication::processEvents();
        QList<QWidget*> buttons = {composer->askSelectionButton(), composer->sendButton()};
        if (busy)
            buttons << composer->stopButton();
        for (QWidget* button : buttons) {
            SCOPED_TRACE(button->accessibleName().toStdString());
            EXPECT_TRUE(button->isVisible());
            EXPECT_GE(button->width(), button->sizeHint().width()) << "not squeezed";
            EXPECT_TRUE(composer->rect().contains(button->geometry())) << "not cut off";
            for (QWidget* other : buttons)
                if (other != button) {
                    EXPECT_FALSE(button->geometry().intersects(other->geometry()));
                }
        }
    }
}

TEST_F(AiChatViewTest, ControlsCarryTheirAccessibleNames) {
    for (const QString& name :
         {QStringLiteral("输入消息"), QStringLiteral("发送"), QStringLiteral("停止"),
          QStringLiteral("询问所选内容"), QStringLiteral("对话")}) {
        bool found = false;
        // findChildren() also returns hidden widgets, so "停止" is found although no reply is
        // running.
        for (QWidget* widget : view->findChildren<QWidget*>())
            found = found || widget->accessibleName() == name;
        EXPECT_TRUE(found) << name.toStdString();
    }
    // The rows of the conversation carry their text.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->messageList());
    ASSERT_NE(list, nullptr);
    bool greetingRow = false;
    // A std::function, because the lambda calls itself by name to walk the whole tree; the depth
    // at which the greeting sits does not matter.
    std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
        greetingRow = greetingRow || node->text(QAccessible::Name) == AiChatView::kGreeting;
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i));
    };
    visit(list);
    EXPECT_TRUE(greetingRow);
}

// Puts the chat inside the right side bar. The inherited SetUp still writes the settings and
// builds a separate view, which these tests do not use.
class RightPanelChatTest : public AiChatViewTest {
protected:
    // Gives null when the panel shown is not the chat, or when no panel is open.
    AiChatView* chat() const { return qobject_cast<AiChatView*>(panel->currentPanel()); }

    // The side bar keeps a pointer to this model, so the model is declared first and destroyed
    // last.
    SideViewModel side;
    std::unique_ptr<RSideBar> panel = std::make_unique<RSideBar>(&side);
};

TEST_F(RightPanelChatTest, ClosingThePanelAbortsItsRequestsAndDropsTheConversation) {
    server.respond(kPath, streamed({"迟到", "的", "回答"}, 300));
    side.toggleROutline(SideViewModel::kChatPanel);
    QPointer<AiChatView> first = chat();
    ASSERT_TRUE(first);
    first->_handleSendMessage("问题");
    // Three messages are the greeting, the question and the start of the reply, so the panel is
    // closed in the middle of the stream.
    ASSERT_TRUE(waitUntil([&] { return first->chatController()->messages().size() == 3; }));
    side.toggleROutline(SideViewModel::kChatPanel);
    // The view has to be gone as soon as the panel closes, not at some later turn of the event
    // loop; that is what ends its request.
    EXPECT_TRUE(first.isNull());
    side.toggleROutline(SideViewModel::kChatPanel);
    // After the first piece, two more and the end marker follow 300 ms apart, 900 ms in all, so a
    // late piece would have reached the new view by now.
    QTest::qWait(900);
    ASSERT_NE(chat(), nullptr);
    ASSERT_EQ(chat()->chatController()->messages().size(), 1);
    EXPECT_FALSE(chat()->isTyping());
}

TEST_F(RightPanelChatTest, AskAiOpensTheChatWithTheTextQuoted) {
    // The text is handed over through a callback, so a source may answer later; this one calls it
    // at once.
    panel->setDocumentTextSource([](QObject*, std::function<void(const QString&)> done) {
        done(QStringLiteral("当前页的文字"));
    });
    // Opens the chat if needed and puts "> " before each line of the text, with an empty line
    // after the quote where the question can go.
    panel->askAi("第一行\n第二行");
    EXPECT_TRUE(side.rightPanelVisible());
    EXPECT_EQ(side.rightPanelIndex(), SideViewModel::kChatPanel);
    ASSERT_NE(chat(), nullptr);
    QPlainTextEdit* input = chat()->composer()->input();
    EXPECT_EQ(input->toPlainText(), "> 第一行\n> 第二行\n\n");
    input->insertPlainText("这是什么意思？");
    // The text from the document source goes in as a quote at the top; what was already quoted and
    // typed stays below it.
    chat()->composer()->askSelectionButton()->click();
    EXPECT_EQ(input->toPlainText(), "> 当前页的文字\n\n> 第一行\n> 第二行\n\n这是什么意思？");
    // Asking again keeps the open conversation.
    AiChatView* open = chat();
    // Has to show the panel and not toggle it, since toggling an open chat closes it and drops the
    // conversation.
    panel->askAi("再问");
    EXPECT_EQ(chat(), open);
}

} // namespace
