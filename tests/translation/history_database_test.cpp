/*
 * Checks the history database from two sides: through its own collections, and through a raw
 * SQLite connection that shows what the file really holds. Further tests cover the start-up code
 * around it, meaning the global database, the preferences and the font folder. Some state here
 * belongs to the whole process, namely the connection name "raw", the TZ variable and the global
 * db(), so the helpers that touch the first two undo their change when their scope ends.
 */
#include "translation/global.h"
#include "translation/modules/history_database.h"
#include "translation/utils/dir_utils.h"
#include "translation/utils/font_utils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <ctime>

namespace {

// A second, plain connection to the same file, to see what is really stored.
class RawConnection {
public:
    // The connection is registered under a fixed name, so only one of these objects should exist
    // at a time. The local handle ends with the constructor, and the other methods look the
    // connection up by name, which leaves no handle open when the destructor removes it.
    explicit RawConnection(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        db.open();
    }
    ~RawConnection() { QSqlDatabase::removeDatabase("raw"); }
    // Returns the first column of the first row, or an invalid QVariant if the query fails or
    // finds no row.
    QVariant scalar(const QString& sql) const {
        QSqlQuery query(QSqlDatabase::database("raw"));
        query.exec(sql);
        return query.next() ? query.value(0) : QVariant();
    }
    void exec(const QString& sql) const { QSqlQuery(QSqlDatabase::database("raw")).exec(sql); }
};

// Switches the process to another time zone for one scope. tzset() is needed after each change so
// that the C library reads TZ again, and _had separates a variable that was unset from one that
// was set but empty.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
        : _old(qgetenv("TZ"))
        , _had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope() {
        if (_had)
            qputenv("TZ", _old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray _old;
    bool _had;
};

class HistoryDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = HistoryDatabase::open(dir.path());
        ASSERT_NE(database, nullptr);
    }
    // Declared before the database so that it is destroyed after it: the file is closed before its
    // folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<HistoryDatabase> database;
};

// Builds a record whose result follows from its text: "b" gives "b!". The time is dereferenced
// without a check, so it must be text that DateTime can parse.
TranslationItem item(const QString& text, const char* time) {
    TranslationItem item;
    item.text = text;
    item.result = text + "!";
    item.from = "自动";
    item.to = "中文";
    item.service = "bing";
    item.time = *DateTime::parse(QString::fromLatin1(time));
    return item;
}

TEST_F(HistoryDatabaseTest, StoresRecordsInTheirOwnColumnsAndListsLatestFirst) {
    TranslationItem a = item("a", "2024-01-02T10:00:00");
    TranslationItem b = item("b", "2024-01-03T10:00:00");
    TranslationItem c = item("c", "2024-01-01T10:00:00");
    // Stored in the order a, b, c although their times run b, a, c from the latest, so the list
    // below can only be right if it is sorted by time and not by id. put() also writes the new id
    // back into each item.
    for (TranslationItem* i : {&a, &b, &c})
        ASSERT_TRUE(database->translationItems().put(*i));
    EXPECT_LT(a.id, b.id);
    EXPECT_LT(b.id, c.id);

    const auto items = database->translationItems().sortByTimeDesc();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "b");
    EXPECT_EQ(items[1].text, "a");
    EXPECT_EQ(items[2].text, "c");
    EXPECT_EQ(items[0].id, b.id);
    EXPECT_EQ(items[0].result, "b!");
    EXPECT_EQ(items[0].time, b.time);
    EXPECT_EQ(database->translationItems().first()->text, "b");
    EXPECT_FALSE(database->clipboardItems().first().has_value());

    RawConnection raw(dir.filePath("translation.sqlite"));
    EXPECT_EQ(raw.scalar("PRAGMA journal_mode").toString(), "wal");
    // "from" and "to" are SQL keywords and must be quoted to be read as column names.
    EXPECT_EQ(raw.scalar(QString("SELECT \"from\" || '|' || \"to\" || '|' || service FROM "
                                 "TranslationItem WHERE id = %1")
                             .arg(a.id))
                  .toString(),
              "自动|中文|bing");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM OcrItem").toInt(), 0);
}

TEST_F(HistoryDatabaseTest, AnExplicitIdReplacesThatRecord) {
    ClipboardItem first{kAutoIncrement, "one", *DateTime::parse("2024-01-01T00:00:00")};
    ASSERT_TRUE(database->clipboardItems().put(first));
    // Reuses the id that the first put() filled in, so this one must overwrite the row instead of
    // adding a second.
    ClipboardItem again{first.id, "two", *DateTime::parse("2024-01-02T00:00:00")};
    ASSERT_TRUE(database->clipboardItems().put(again));
    const auto items = database->clipboardItems().sortByTimeDesc();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "two");
}

TEST_F(HistoryDatabaseTest, TimesAreStoredAsUtcMicrosecondsAndReadBackAsLocalTime) {
    // Set before the time is parsed, because text without a zone is read as local time. Shanghai
    // is eight hours ahead of UTC, so 08:00 there is stored as midnight UTC: 1704067200 seconds
    // times 1000000, plus 123456.
    TimeZoneScope shanghai("Asia/Shanghai");
    TranslationItem stored = item("t", "2024-01-01T08:00:00.123456");
    ASSERT_TRUE(database->translationItems().put(stored));

    RawConnection raw(dir.filePath("translation.sqlite"));
    EXPECT_EQ(raw.scalar("SELECT time FROM TranslationItem").toLongLong(),
              1704067200123456LL); // 2024-01-01T00:00:00.123456Z
    const TranslationItem read = *database->translationItems().first();
    EXPECT_FALSE(read.time.isUtc());
    EXPECT_EQ(read.time.toIso8601String(), "2024-01-01T08:00:00.123456");
}

TEST_F(HistoryDatabaseTest, MissingValuesReadAsEmptyTextAndTheEpoch) {
    TimeZoneScope shanghai("Asia/Shanghai");
    {
        // Inserts a row with nothing but an id, which put() would not do, and closes the raw
        // connection before the database reads it.
        RawConnection raw(dir.filePath("translation.sqlite"));
        raw.exec("INSERT INTO TranslationItem (id) VALUES (7)");
    }
    const TranslationItem read = *database->translationItems().first();
    EXPECT_EQ(read.id, 7);
    EXPECT_EQ(read.text, "");
    EXPECT_EQ(read.result, "");
    EXPECT_EQ(read.time.microsecondsSinceEpoch(), 0);
    // The epoch is midnight UTC, which is 08:00 in Shanghai.
    EXPECT_EQ(read.time.toIso8601String(), "1970-01-01T08:00:00.000");
}

TEST(HistoryDatabaseOpenTest, AnUnusablePlaceGivesNoDatabase) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads through a regular file, so no folder can be created there.
    EXPECT_EQ(HistoryDatabase::open(dir.filePath("file/sub")), nullptr);

    QFile garbage(dir.filePath("translation.sqlite"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // These bytes lack the header of an SQLite file, so the place is usable but its content is not
    // a database.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    EXPECT_EQ(HistoryDatabase::open(dir.path()), nullptr);
}

TEST(TranslationBootstrapTest, InitKeepsTheFirstDatabaseAndReloadsPreferences) {
    init();
    HistoryDatabase* first = db();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->filePath(), QDir(getWorkDir()).filePath("translation.sqlite"));
    init();
    EXPECT_EQ(db(), first);
    EXPECT_NE(prefs(), nullptr);
}

TEST(TranslationBootstrapTest, FontDirectoryIsCreatedOnFirstUse) {
    // Removes the folder first, as an earlier call may have created it, so that its existence
    // below is the work of getFontDir().
    QDir(getWorkDir() + "/fonts").removeRecursively();
    const QString fonts = getFontDir();
    EXPECT_EQ(fonts, getWorkDir() + "/fonts");
    EXPECT_TRUE(QDir(fonts).exists());
}

TEST(TranslationBootstrapTest, ReadFontRegistersOnlyARealFontOfThatFamily) {
    const QString font =
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
    // Needs this font installed on the machine; without it the test stops here.
    ASSERT_TRUE(QFile::exists(font));
    EXPECT_TRUE(readFont(font, "Material Icons"));
    EXPECT_FALSE(readFont(font, "Another Family"));
    EXPECT_FALSE(readFont(getFontDir() + "/missing", "missing"));
    // getFontDir() has to have created the folder by now, or the file could not be opened for
    // writing.
    QFile junk(getFontDir() + "/junk");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    junk.close();
    EXPECT_FALSE(readFont(junk.fileName(), "junk"));
}

} // namespace
