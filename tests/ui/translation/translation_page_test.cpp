/*
 * Drives the translation panel as a user would and checks what the cards, the clipboard, the
 * controller and the preferences show afterwards. A test sets the server's answers first, then
 * opens a page on a list of services, then starts a translation and waits until no card is
 * loading. Text goes from the input box through the controller to the services, and each outcome
 * comes back through the page model to the card of its service. The controller is one shared
 * instance, so the fixture resets its text and open() its services. Two tests run without the
 * fixture, one for the lifetime of placeholders and one for the arithmetic of moving cards.
 */
#include "translation/controllers/translator_controller.h"
#include "translation/global.h"
#include "translation/pages/translation_page_model.h"
#include "translation/support/stand_in_services.h"
#include "translation/support/translation_fixture.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/translation/pages/result_card.h"
#include "ui/translation/pages/translation_page.h"
#include "ui/translation/views/loading_skeleton.h"
#include "ui/translation/views/selected_text_button.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

namespace {

// A panel over the real controller, with every service answered by the local server.
class TranslationPageTest : public TranslationFixture {
protected:
    // The clipboard starts with a known marker, so a test that still finds "before" knows that
    // nothing was copied. The 500 ms limit leaves room for the 300 ms delay that the shimmer test
    // gives Bing.
    void SetUp() override {
        TranslationFixture::SetUp();
        setRequestTimeout(std::chrono::milliseconds(500));
        controller().inputController()->setPlainText("hello");
        QGuiApplication::clipboard()->setText("before");
    }
    // GoogleTest destroys the fixture's members only after TearDown, so the page is released by
    // hand here, before the base fixture takes down what the page works with.
    void TearDown() override {
        page.reset();
        TranslationFixture::TearDown();
    }

    // A single instance serves the whole process: what a test sets on it stays set until something
    // overwrites it.
    static TranslatorController& controller() { return TranslatorController::_instance(); }

    // Answers "<service>:译" from every service, except those given their own response.
    void answerAll(const QHash<QString, CannedResponse>& special = {}) {
        // The second callback is the delay of the answer in milliseconds, so these answers come
        // without one.
        answerAsEveryService(
            server, [](const QString& service) { return service + ":译"; },
            [](const QString&) { return 0; });
        // Registered after the general answers so that a special response replaces the general one
        // for its service.
        for (auto it = special.begin(); it != special.end(); ++it)
            server.respond(servicePath(it.key()), it.value());
    }

    // The services are enabled before the page is built, so its cards come up in that order. The
    // fixture keeps ownership of the returned page, and a second call destroys the earlier one,
    // which makes pointers into it invalid.
    TranslationPage* open(const QStringList& services) {
        controller().setEnabledServices(services);
        page = std::make_unique<TranslationPage>();
        page->resize(250, 800);
        page->show();
        return page.get();
    }

    // Presses "翻译" and waits until every card shows an outcome.
    void pressTranslate() {
        auto* button = WidgetDriver::find<QPushButton>(page.get(), "翻译");
        // An ASSERT inside a helper leaves the helper, not the test that called it: the failure is
        // recorded and the test goes on.
        ASSERT_NE(button, nullptr);
        button->click();
        waitForCards();
    }
    // Waits on two things: the controller must have finished and no card's output in the model may
    // still be loading. It returns quickly when nothing was started, as after pressing the button
    // with empty input.
    void waitForCards() {
        ASSERT_TRUE(waitUntil([&] {
            if (controller().isTranslating())
                return false;
            for (ResultCard* card : page->cards())
                if (page->model()->output(card->service()).kind == CardOutput::Kind::loading)
                    return false;
            return true;
        }));
        // Several rounds, because handling one event can post another; a test should look at the
        // widgets after both.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Looks a card up by its accessible name, so it takes the display name "Google 翻译" and not the
    // key "google".
    ResultCard* card(const QString& displayName) {
        return WidgetDriver::find<ResultCard>(page.get(), "翻译结果 " + displayName);
    }

    std::unique_ptr<TranslationPage> page;
};

// Puts a failing and an unsupported service between two working ones: "bing" still gets its
// answer, so one failure does not end the run for the services after it.
TEST_F(TranslationPageTest, CardsFillInOrderAndAFailedServiceShowsWhy) {
    // The body carries an error code of its own, but the card is expected to report the HTTP
    // status, 401.
    answerAll({{"youdao", CannedResponse::json(R"({"errorCode":"108"})", 401)}});
    open({"google", "youdao", "minimax", "bing"});
    const QStringList names = {"Google 翻译", "有道翻译", "MiniMax", "Bing 翻译"};
    // Must stop the test on a mismatch, since the loop below indexes the cards by the number of
    // names.
    ASSERT_EQ(page->cards().size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(WidgetDriver::accessibleName(page->cards()[i]), "翻译结果 " + names[i]);

    pressTranslate();

    const QList<std::pair<QString, QString>> shown = {
        {"Google 翻译", "google:译"},
        {"有道翻译", "翻译失败：HTTP 401"},
        {"MiniMax", "翻译失败：暂不支持该服务"},
        {"Bing 翻译", "bing:译"},
    };
    for (const auto& [name, text] : shown) {
        ResultCard* c = card(name);
        ASSERT_NE(c, nullptr) << name.toStdString();
        EXPECT_EQ(c->accessibleDescription(), text) << name.toStdString();
        // The body is a LoadingSkeleton while the service is awaited and a QLabel once there is an
        // outcome, so the cast gives null for a card still loading. Failures use the same label as
        // answers.
        auto* label = qobject_cast<QLabel*>(c->body());
        ASSERT_NE(label, nullptr) << name.toStdString();
        EXPECT_EQ(label->text(), text);
        EXPECT_NE(WidgetDriver::find<QToolButton>(c, "复制 " + name), nullptr);
    }
}

// A QLabel left on its default format guesses from the content whether it is rich text, and this
// answer has tags that would make it so. The format therefore has to be set explicitly, or a
// service could put markup and images into the panel.
TEST_F(TranslationPageTest, AnswersAreShownAsPlainTextNeverAsMarkup) {
    answerAsEveryService(
        server, [](const QString&) { return QStringLiteral("<b>粗</b><img src=x>"); },
        [](const QString&) { return 0; });
    open({"google"});
    pressTranslate();
    auto* label = qobject_cast<QLabel*>(card("Google 翻译")->body());
    ASSERT_NE(label, nullptr);
    // Both checks are needed: text() returns the string as it was set, even when the label renders
    // it as markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "<b>粗</b><img src=x>");
}

// The placeholder shimmers while a service is awaited and the sweep stops with the last one.
TEST_F(TranslationPageTest, PlaceholdersShimmerOnlyWhileAServiceIsAwaited) {
    answerAsEveryService(
        server, [](const QString&) { return QStringLiteral("好"); },
        [](const QString& service) { return service == "bing" ? 300 : 0; });
    // Google answers at once and Bing after 300 ms, which leaves a time when one service is still
    // awaited.
    open({"google", "bing"});
    EXPECT_FALSE(page->shimmer()->isRunning());
    WidgetDriver::find<QPushButton>(page.get(), "翻译")->click();
    // Waiting for the request to arrive, instead of a fixed time, places the next checks within
    // the delay before Bing's answer.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/translate").size() == 1; }));
    EXPECT_NE(qobject_cast<LoadingSkeleton*>(card("Bing 翻译")->body()), nullptr);
    EXPECT_TRUE(page->shimmer()->isRunning());
    waitForCards();
    EXPECT_FALSE(page->shimmer()->isRunning());
    // The placeholders must be gone from the page, not merely hidden.
    EXPECT_TRUE(page->findChildren<LoadingSkeleton*>().isEmpty());
}

// A placeholder detaches from its area as it goes; when the area itself goes (closing the
// panel while a service is awaited), the placeholder must go while the area is still whole, not
// after its list of placeholders is freed (that corrupted the heap on closing).
TEST(ShimmerTest, PlaceholdersGoWhileTheirAreaIsStillWhole) {
    // The area is created with new because the test itself deletes it; the placeholder is its
    // child and goes with it.
    auto* area = new Shimmer;
    auto* placeholder = new LoadingSkeleton(area);
    area->resize(300, 100);
    area->show();
    // Without a running sweep the area would not be tracking the placeholder, and deleting it
    // would prove nothing.
    ASSERT_TRUE(area->isRunning());
    bool areaWhole = false;
    // destroyed() is emitted while the placeholder is being destructed. If QWidget's own cleanup
    // of children did that, the Shimmer part of the area would already be gone, its metaobject
    // would be that of a base class, and the cast would give null. A non-null result thus means
    // that the area's own destructor had not finished.
    QObject::connect(placeholder, &QObject::destroyed, [&] {
        areaWhole = qobject_cast<Shimmer*>(static_cast<QObject*>(area)) != nullptr;
    });
    delete area;
    EXPECT_TRUE(areaWhole);
}

TEST_F(TranslationPageTest, TextFromTheReaderFillsTheInputAndTheCards) {
    answerAll();
    open({"google", "bing"});
    // This call alone starts the translation; the button is not pressed.
    controller().setSelectedTextFromPdfReader("selected words");
    EXPECT_EQ(page->inputBox()->toPlainText(), "selected words");
    waitForCards();
    EXPECT_EQ(card("Google 翻译")->accessibleDescription(), "google:译");
    EXPECT_EQ(card("Bing 翻译")->accessibleDescription(), "bing:译");
    // The text sent is the last item of the query, so this checks that the service was asked for
    // the new selection and not for the "hello" from SetUp.
    EXPECT_EQ(server.requestsTo("/translate_a/single").value(0).query.last().second,
              "selected words");
}

// One row of the auto-copy table. An empty optional leaves its preference unset, which tests the
// default and differs from storing false. With firstFails the server drops Google's connection,
// and clipboard is the text expected at the end.
struct AutoCopyCase {
    const char* name;
    std::optional<bool> autoCopy;
    std::optional<QString> service;
    bool firstFails;
    QString clipboard;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name of a case in its
// messages instead of the raw bytes of the struct.
void PrintTo(const AutoCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoCopyTest : public TranslationPageTest,
                     public ::testing::WithParamInterface<AutoCopyCase> {};

// The preferences are set before the page is opened, so they are in place however early they are
// read.
TEST_P(AutoCopyTest, CopiesTheChosenServicesResultAfterAPanelTranslation) {
    const AutoCopyCase& c = GetParam();
    if (c.autoCopy)
        setPreference("autoCopyTranslationsResult", *c.autoCopy);
    if (c.service)
        setPreference("autoCopyTranslationsService", *c.service);
    answerAll(c.firstFails ? QHash<QString, CannedResponse>{{"google", CannedResponse::drop()}}
                           : QHash<QString, CannedResponse>{});
    open({"google", "bing"});
    pressTranslate();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard);
}

// With no service chosen, the first enabled one counts: of "google" and "bing" that is "google:译".
// When Google fails, Bing's answer is not taken in its place and neither is the error text, so the
// clipboard keeps "before".
INSTANTIATE_TEST_SUITE_P(
    AutoCopy, AutoCopyTest,
    ::testing::Values(
        AutoCopyCase{"OffByDefault", std::nullopt, std::nullopt, false, "before"},
        AutoCopyCase{"SwitchedOff", false, "bing", false, "before"},
        AutoCopyCase{"FirstCardWithoutAPreference", true, std::nullopt, false, "google:译"},
        AutoCopyCase{"ChosenService", true, "bing", false, "bing:译"},
        AutoCopyCase{"FailedFirstServiceCopiesNothing", true, std::nullopt, true, "before"}),
    [](const ::testing::TestParamInfo<AutoCopyCase>& test) {
        // The name becomes part of the test's name, so it has to be unique and made of letters and
        // digits.
        return std::string(test.param.name);
    });

// Pressing the button with an empty box keeps the last result on the card, sends nothing, and
// still runs the automatic copy.
TEST_F(TranslationPageTest, EmptyInputCallsNoServiceAndCopiesThePreviousResultAgain) {
    setPreference("autoCopyTranslationsResult", true);
    answerAll();
    open({"google"});
    pressTranslate();
    QGuiApplication::clipboard()->setText("something else");
    // Forgets the request of the first press, so that the check below counts just what the second
    // one sends.
    server.clear();
    WidgetDriver::click(WidgetDriver::find<QToolButton>(page.get(), "清空"));
    EXPECT_TRUE(page->inputBox()->toPlainText().isEmpty());
    pressTranslate();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(card("Google 翻译")->accessibleDescription(), "google:译");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "google:译");
}

TEST_F(TranslationPageTest, CopyButtonAndPasteUseTheClipboard) {
    answerAll();
    open({"google", "bing"});
    // Nothing to copy yet: the clipboard stays as it is.
    WidgetDriver::click(WidgetDriver::find<QToolButton>(page.get(), "复制 Bing 翻译"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    pressTranslate();
    WidgetDriver::click(WidgetDriver::find<QToolButton>(page.get(), "复制 Bing 翻译"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "bing:译");

    QGuiApplication::clipboard()->setText("pasted text");
    WidgetDriver::click(WidgetDriver::find<QToolButton>(page.get(), "粘贴"));
    EXPECT_EQ(page->inputBox()->toPlainText(), "pasted text");
    // An image offers no text, and pasting it must leave the input alone instead of emptying it.
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    WidgetDriver::click(WidgetDriver::find<QToolButton>(page.get(), "粘贴"));
    EXPECT_EQ(page->inputBox()->toPlainText(), "pasted text");
}

// Dropping the first of three cards below the third puts it last, for this panel and the next
// run.
TEST_F(TranslationPageTest, ADroppedCardMovesAndTheOrderIsSaved) {
    answerAll();
    open({"google", "bing", "baidu"});
    // Lets the layout run, since the drop point below is computed from the geometry of the cards.
    QApplication::processEvents();
    QMimeData mime;
    mime.setData(ResultCard::kDragMimeType, "google");
    // Two pixels under the last card, which counts as the gap after it: position 3 of the gaps 0
    // to 3 around three cards.
    const QPoint below(10, page->cards().last()->geometry().bottom() + 2);
    EXPECT_EQ(page->dropPosition(below), 3);
    // Events are sent straight to the area that holds the cards, with no real drag under way. The
    // enter event comes first, as in a real drag, and must be accepted before a drop would follow.
    QDragEnterEvent enter(below, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(page->shimmer(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(below, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(page->shimmer(), &drop);
    EXPECT_TRUE(drop.isAccepted());

    // The new order has to be the same in three places: the cards, the saved preference and the
    // controller.
    const QStringList order = {"bing", "baidu", "google"};
    QStringList shown;
    for (ResultCard* c : page->cards())
        shown << c->service();
    EXPECT_EQ(shown, order);
    EXPECT_EQ(prefs()->value("enabledTranslationServices").toStringList(), order);
    EXPECT_EQ(controller().enabledServices(), order);
}

// A target is a gap counted while the moved card is still in its place. From a, b, c, moving 0 to
// 2 means the gap before c and gives b, a, c; moving 0 to 1 is the gap right behind the card
// itself and changes nothing.
TEST(TranslationPageModelMoveTest, DropPositionsCountTheCardsBeforeTheMove) {
    init();
    struct Case {
        int from, to;
        QStringList order;
    };
    const QList<Case> cases = {
        {0, 3, {"b", "c", "a"}}, {0, 2, {"b", "a", "c"}}, {0, 1, {"a", "b", "c"}},
        {2, 0, {"c", "a", "b"}}, {1, 1, {"a", "b", "c"}}, {1, 3, {"a", "c", "b"}},
        {3, 0, {"a", "b", "c"}}, // out of range: nothing moves
    };
    for (const Case& c : cases) {
        // Keys of the registry with a card each; the letters name their places.
        const QStringList keys = {"google", "bing", "baidu"};
        TranslatorController::_instance().setEnabledServices(keys);
        // Each case gets a full list and a new model, so none starts from the order that the one
        // before it left.
        TranslationPageModel model;
        model.moveService(c.from, c.to);
        // Turns keys back into letters by their place in the original list: "bing" has index 1 and
        // becomes "b".
        QStringList letters;
        for (const QString& key : model.services())
            letters << QString(QChar(char16_t(u'a' + keys.indexOf(key))));
        EXPECT_EQ(letters, c.order) << c.from << " -> " << c.to;
    }
    // There is no fixture to tidy up here, and a saved order would be found by the tests that
    // follow.
    prefs()->remove("enabledTranslationServices");
}

TEST_F(TranslationPageTest, KeyboardMovesACardToo) {
    answerAll();
    open({"google", "bing", "baidu"});
    page->activateWindow();
    // A widget takes the keyboard focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* copy = WidgetDriver::find<QToolButton>(page.get(), "复制 Google 翻译");
    copy->setFocus();
    // The key goes to a button inside the card, so the shortcut has to work from there. The same
    // pointer is used again after the move, which requires that moving a card keeps its widgets
    // instead of building new ones.
    QTest::keyClick(copy, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(controller().enabledServices(), (QStringList{"bing", "google", "baidu"}));
    EXPECT_EQ(page->cards()[1]->service(), "google");
    QTest::keyClick(copy, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(controller().enabledServices(), (QStringList{"google", "bing", "baidu"}));
}

struct SwapCase {
    QString from, to;
    QString swappedFrom, swappedTo;
};

// "自动" can only be a source, so swapping it with "中文" leaves both sides as they are. Otherwise
// "英语" and "中文" trade places, and two equal languages look unchanged.
TEST_F(TranslationPageTest, SwapExchangesLanguagesUnlessTheSourceIsDetected) {
    const QList<SwapCase> cases = {
        {"英语", "中文", "中文", "英语"},
        {"自动", "中文", "自动", "中文"},
        {"日语", "日语", "日语", "日语"},
    };
    open({"google"});
    auto* source = WidgetDriver::find<SelectedTextButton>(page.get(), "源语言");
    auto* target = WidgetDriver::find<SelectedTextButton>(page.get(), "目标语言");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    // One page serves all the cases; each sets both languages first, so it does not depend on the
    // swap before it.
    for (const SwapCase& c : cases) {
        page->model()->setFromLanguage(c.from);
        page->model()->setToLanguage(c.to);
        WidgetDriver::click(WidgetDriver::find<QToolButton>(page.get(), "交换语言"));
        EXPECT_EQ(source->text(), c.swappedFrom);
        EXPECT_EQ(target->text(), c.swappedTo);
        EXPECT_EQ(source->accessibleDescription(), c.swappedFrom);
        EXPECT_EQ(controller().fromLanguage(), c.swappedFrom);
        EXPECT_EQ(controller().toLanguage(), c.swappedTo);
    }
}

TEST_F(TranslationPageTest, LanguagesStartFromThePreferencesAndMenusListTheEnabledOnes) {
    struct Case {
        std::optional<QStringList> enabled;
        QStringList source;
        QStringList target;
    };
    QStringList defaults = {"中文", "英语", "日语",     "韩语",     "法语",
                            "德语", "俄语", "意大利语", "葡萄牙语", "繁体中文"};
    // The case without a preference has to come first, because the list stored by the second case
    // stays set. The source menu has "自动" in front of the enabled languages; the target menu
    // leaves it out.
    const QList<Case> cases = {
        {std::nullopt, QStringList{"自动"} + defaults, defaults},
        {QStringList{"英语", "德语"}, {"自动", "英语", "德语"}, {"英语", "德语"}},
    };
    setPreference("fromLanguage", "英语");
    setPreference("toLanguage", "德语");
    for (const Case& c : cases) {
        if (c.enabled)
            setPreference("enabledLanguages", *c.enabled);
        open({"google"});
        auto* source = WidgetDriver::find<SelectedTextButton>(page.get(), "源语言");
        auto* target = WidgetDriver::find<SelectedTextButton>(page.get(), "目标语言");
        EXPECT_EQ(source->text(), "英语");
        EXPECT_EQ(target->text(), "德语");
        EXPECT_EQ(controller().fromLanguage(), "英语");
        for (const auto& [button, expected] :
             {std::pair{source, c.source}, std::pair{target, c.target}}) {
            // click() has to return with the menu still open, since the entries and the position
            // are read while it shows.
            button->click();
            ASSERT_NE(button->popupMenu(), nullptr);
            QStringList entries;
            for (QAction* action : button->popupMenu()->actions())
                entries << action->text();
            EXPECT_EQ(entries, expected);
            // The menu opens right below its button.
            EXPECT_EQ(button->popupMenu()->pos(), button->mapToGlobal(QPoint(0, button->height())));
            button->popupMenu()->close();
        }
    }
    // A choice sets the panel and the controller, not the preferences.
    auto* target = WidgetDriver::find<SelectedTextButton>(page.get(), "目标语言");
    // The page of the second case is still open, so the first target entry is "英语". The source is
    // "英语" as well: choosing the same language on both sides is allowed.
    target->click();
    target->popupMenu()->actions().first()->trigger();
    EXPECT_EQ(target->text(), "英语");
    EXPECT_EQ(controller().toLanguage(), "英语");
    EXPECT_EQ(prefs()->value("toLanguage").toString(), "德语");
}

TEST_F(TranslationPageTest, ControlsAreNamedForScreenReaders) {
    open({"google"});
    // Comparing with inputBox() makes sure that the name sits on the editor itself and not on
    // another text field.
    EXPECT_EQ(WidgetDriver::find<QPlainTextEdit>(page.get(), "翻译输入"), page->inputBox());
    for (const char* name :
         {"粘贴", "清空", "翻译", "源语言", "目标语言", "交换语言", "复制 Google 翻译"})
        EXPECT_NE(WidgetDriver::find<QAbstractButton>(page.get(), QString::fromUtf8(name)), nullptr)
            << name;
    // The input box edits the controller's own text.
    page->inputBox()->setPlainText("typed");
    EXPECT_EQ(controller().inputController()->toPlainText(), "typed");
}

} // namespace
