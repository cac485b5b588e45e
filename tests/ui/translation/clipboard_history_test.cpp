/*
 * Follows copied text from the real clipboard through the recorder into the history file and on to
 * the history page. put() changes the clipboard and runs pending events, after which recorded()
 * reads the entries back, latest first. Recording goes on while at least one HomePage exists, so
 * the fixture makes one before each test and destroys it afterwards. A second SQLite connection to
 * the same file lets tests empty, fill or lock the history from outside.
 */
#include "support/test_http_server.h"
#include "translation/global.h"
#include "translation/modules/history_database.h"
#include "translation/pages/clipboard_history.h"
#include "translation/pages/clipboard_list_model.h"
#include "translation/utils/clipboard_watcher.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/translation/pages/clipboard_page.h"
#include "ui/translation/pages/home_page.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace {

// One thing put on the real clipboard.
struct Copy {
    // A secret is ordinary text that also carries a password manager's hint.
    enum class Kind { text, image, secret };
    Kind kind = Kind::text;
    QString text;
};

Copy text(const QString& t) {
    return {Copy::Kind::text, t};
}

void put(const Copy& copy) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (copy.kind) {
    case Copy::Kind::text:
        clipboard->setText(copy.text);
        break;
    case Copy::Kind::image:
        clipboard->setImage(QImage(8, 8, QImage::Format_RGB32));
        break;
    case Copy::Kind::secret: {
        // The clipboard takes ownership of the mime data in setMimeData(), so it is not deleted
        // here.
        auto* mime = new QMimeData;
        mime->setText(copy.text);
        // The text is still offered as plain text beside this hint, so the hint alone tells the
        // recorder to leave it out.
        mime->setData("x-kde-passwordManagerHint", "secret");
        clipboard->setMimeData(mime);
        break;
    }
    }
    // A clipboard change may be announced through the event loop; without this a caller could read
    // the history before the change was handled.
    QCoreApplication::processEvents();
}

// The real history file, emptied before each test, and a host page recording into it.
class ClipboardHistoryTest : public ::testing::Test {
protected:
    // The order matters: init() comes before db() is used, and both the table and the clipboard
    // are emptied, with the clearing already processed, before the page that records exists. Text
    // left by the previous test therefore cannot count as a copy in this one.
    void SetUp() override {
        init();
        ASSERT_NE(db(), nullptr);
        exec("DELETE FROM ClipboardItem");
        QGuiApplication::clipboard()->clear();
        QCoreApplication::processEvents();
        home = std::make_unique<HomePage>();
    }
    void TearDown() override { home.reset(); }

    // Runs on the second connection. A failed statement ends only this helper, not the test that
    // called it.
    void exec(const QString& sql) {
        QSqlQuery query(rawConnection());
        ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    // A second connection to the same file, like another program would open.
    QSqlDatabase rawConnection() {
        // Opened once under a fixed name and reused, so exec() and a handle taken from here share
        // one connection and thus one transaction.
        if (!QSqlDatabase::contains("clipboard-test")) {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "clipboard-test");
            raw.setDatabaseName(db()->filePath());
            EXPECT_TRUE(raw.open());
        }
        return QSqlDatabase::database("clipboard-test");
    }

    static QStringList recorded() {
        QStringList texts;
        for (const ClipboardItem& item : db()->clipboardItems().sortByTimeDesc())
            texts << item.text;
        return texts;
    }

    std::unique_ptr<HomePage> home;
};

struct RecordCase {
    const char* name;
    QList<Copy> copies;
    QStringList expected; // latest first
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipboardRecordTest : public ClipboardHistoryTest,
                            public ::testing::WithParamInterface<RecordCase> {};

// The copies go through the clipboard one by one, so each is compared with what the copies before
// it left in the history.
TEST_P(ClipboardRecordTest, RecordsEachNewClipboardText) {
    for (const Copy& copy : GetParam().copies)
        put(copy);
    EXPECT_EQ(recorded(), GetParam().expected);
}

// Exactly at the limit, which is still recorded. One character more is dropped whole, not cut down
// to fit.
const QString kLongest(ClipboardHistory::kMaxTextLength, QChar('x'));

// Only a repeat of the latest entry is skipped: A, A gives one record, while A, B, A gives three.
// Texts are compared exactly, so a with white space around it and a plain a are two entries.
INSTANTIATE_TEST_SUITE_P(
    Copies, ClipboardRecordTest,
    ::testing::Values(
        RecordCase{"SameTextTwiceIsOneRecord", {text("A"), text("A")}, {"A"}},
        RecordCase{"OnlyTheLatestIsCompared", {text("A"), text("B"), text("A")}, {"A", "B", "A"}},
        RecordCase{"EmptyTextIsNotRecorded", {text("")}, {}},
        RecordCase{"AnImageIsNotRecorded", {{Copy::Kind::image, {}}}, {}},
        RecordCase{"APasswordIsNotRecorded",
                   {text("A"), {Copy::Kind::secret, "hunter2"}, text("B")},
                   {"B", "A"}},
        RecordCase{
            "TextOverTheLimitIsNotRecorded", {text(kLongest + "y"), text(kLongest)}, {kLongest}},
        RecordCase{"WhiteSpaceIsKeptAsItIs", {text(" a\n"), text("a")}, {"a", " a\n"}}),
    [](const ::testing::TestParamInfo<RecordCase>& test) { return std::string(test.param.name); });

TEST_F(ClipboardHistoryTest, TheHistoryKeepsTheLatestThousandEntries) {
    QSqlDatabase raw = rawConnection();
    // One transaction spares a disk write for each row. It has to be committed before put(), as
    // the open transaction would keep the recorder's connection from writing.
    raw.transaction();
    QSqlQuery insert(raw);
    insert.prepare("INSERT INTO ClipboardItem (text, time) VALUES (?, ?)");
    for (int i = 0; i < ClipboardHistory::kMaxEntries; ++i) {
        insert.addBindValue(QString("old %1").arg(i));
        // Distinct times make the order certain: old 0 gets 1000000, old 1 gets 2000000 and so on.
        // The new text makes one entry too many, so old 0 goes and old 1 becomes the last.
        insert.addBindValue(qint64(1'000'000) * (i + 1)); // the earliest first
        ASSERT_TRUE(insert.exec());
    }
    raw.commit();
    put(text("new"));
    const QStringList texts = recorded();
    ASSERT_EQ(texts.size(), ClipboardHistory::kMaxEntries);
    EXPECT_EQ(texts.first(), "new");
    EXPECT_EQ(texts.last(), "old 1"); // "old 0" was the earliest
}

TEST_F(ClipboardHistoryTest, TheSelectionIsNotWatchedAndOtherPanelsKeepRecording) {
    // Not every platform has a separate selection clipboard, so this part runs only where there is
    // one.
    if (QGuiApplication::clipboard()->supportsSelection()) {
        QGuiApplication::clipboard()->setText("selected", QClipboard::Selection);
        QCoreApplication::processEvents();
        EXPECT_TRUE(recorded().isEmpty());
    }
    // Opened before the first page closes, so there is no moment without a panel. Closing one of
    // two must not stop the shared watcher; closing the last must.
    auto second = std::make_unique<HomePage>();
    home.reset(); // one tab's panel closes
    EXPECT_TRUE(ClipboardWatcher::instance().isWatching());
    put(text("still recorded"));
    EXPECT_EQ(recorded(), QStringList{"still recorded"});
    second.reset();
    EXPECT_FALSE(ClipboardWatcher::instance().isWatching());
    put(text("no panel open"));
    EXPECT_EQ(recorded(), QStringList{"still recorded"});
}

// A history another program holds locked: the change is dropped at once, nothing recorded
// before is lost, and recording goes on once the lock is gone.
TEST_F(ClipboardHistoryTest, ALockedHistoryLosesNothingAndRecoversAfterwards) {
    put(text("before"));
    QSqlDatabase raw = rawConnection();
    // Takes the lock on the second connection, so the recorder's own write has to fail while it
    // lasts.
    exec("BEGIN EXCLUSIVE");
    // Belongs to the transaction begun above and goes away with the ROLLBACK, so it must not show
    // up in the history.
    QSqlQuery(raw).exec("INSERT INTO ClipboardItem (text, time) VALUES ('locked', 1)");
    put(text("while locked"));
    exec("ROLLBACK");
    EXPECT_EQ(recorded(), QStringList{"before"});
    // The text copied under the lock is not written later either: only after joins before.
    put(text("after"));
    EXPECT_EQ(recorded(), (QStringList{"after", "before"}));
}

TEST_F(ClipboardHistoryTest, TheHeaderButtonSwitchesBetweenTranslationAndHistory) {
    home->show();
    auto* open = WidgetDriver::find<QPushButton>(home.get(), "剪贴板历史");
    ASSERT_NE(open, nullptr);
    WidgetDriver::click(open);
    // clipboardPage() is null while the translation side is showing, so it also tells which of the
    // two is open.
    ASSERT_NE(home->clipboardPage(), nullptr);
    EXPECT_EQ(home->_currentPage(), home->clipboardPage());
    auto* back = WidgetDriver::find<QPushButton>(home.get(), "返回翻译");
    ASSERT_NE(back, nullptr);
    WidgetDriver::click(back);
    EXPECT_EQ(home->clipboardPage(), nullptr);
    EXPECT_NE(WidgetDriver::find<QPushButton>(home.get(), "剪贴板历史"), nullptr);
}

// Waits until the history page has read the file.
void waitForList(ClipboardPage* page) {
    // Any state other than loading ends the wait, so callers still check the content themselves.
    // The events run afterwards let the widgets catch up with the model.
    ASSERT_TRUE(
        waitUntil([&] { return page->model()->state() != ClipboardListModel::State::loading; }));
    QCoreApplication::processEvents();
}

TEST_F(ClipboardHistoryTest, TheHistoryPageListsTextsLatestFirstAndFollowsNewOnes) {
    home->resize(250, 600);
    home->show();
    home->showClipboardHistory(true);
    ClipboardPage* page = home->clipboardPage();
    waitForList(page);
    auto* empty = WidgetDriver::find<QLabel>(page, "剪切板为空");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());

    for (const char* t : {"one", "two", "three"})
        put(text(t));
    // The page was already open for these copies, so the model has to pick them up without being
    // reopened.
    waitForList(page);
    QListView* list = WidgetDriver::find<QListView>(page, "剪贴板历史记录");
    ASSERT_EQ(list, page->list());
    EXPECT_TRUE(list->isVisible());
    QStringList rows;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        rows << list->model()->index(i, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_EQ(rows, (QStringList{"three", "two", "one"}));
    EXPECT_EQ(page->_selectedIndex(), 0);

    // Up on the first row and Down on the last change nothing.
    list->setFocus();
    // Each pair is a key and the row selected after it, starting from row 0. The last Up ends on
    // row 1, which holds two, the text that Enter copies next.
    const QList<std::pair<Qt::Key, int>> keys = {
        {Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
    for (const auto& [key, row] : keys) {
        QTest::keyClick(list, key);
        EXPECT_EQ(page->_selectedIndex(), row);
    }
    // Choosing an older row puts it back on the clipboard, where it becomes the latest entry.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
    waitForList(page);
    // The older two stays where it was: only the latest entry, three, is compared, so the copy is
    // added as a fourth record.
    EXPECT_EQ(recorded(), (QStringList{"two", "three", "two", "one"}));
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "two");
}

TEST_F(ClipboardHistoryTest, ReadingAMissingHistoryFailsWithoutCreatingTheFile) {
    const QString missing = db()->filePath() + ".missing";
    // An empty optional means the read failed, which keeps it apart from a history that has no
    // entries. SQLite by default creates a missing file when opening it, so the file check matters
    // too.
    EXPECT_FALSE(HistoryDatabase::readClipboardItems(missing).has_value());
    EXPECT_FALSE(QFileInfo::exists(missing));
    put(text("kept"));
    // Reads by path instead of through db(), so it also shows that the recorded entry is already
    // in the file.
    const auto existing = HistoryDatabase::readClipboardItems(db()->filePath());
    ASSERT_TRUE(existing.has_value());
    ASSERT_EQ(existing->size(), 1u);
    EXPECT_EQ(existing->front().text, "kept");
}

} // namespace
