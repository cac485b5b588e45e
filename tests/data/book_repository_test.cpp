#include "data/repositories/book_repository.h"

#include "utils/preferences.h"

#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <sys/resource.h>

namespace {

using LoadResult = BookRepository::LoadResult;

// Makes every file write past `bytes` fail (EFBIG) while it lives, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit limited = _old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &_old); }

private:
    rlimit _old{};
};

class BookRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        openPreferences()->clear();
        openPreferences()->sync();
    }

    static QString iniPath() { return openPreferences()->fileName(); }
    static QString stored(const QString& key = QStringLiteral("bookshelf")) {
        return openPreferences()->value(key).toString();
    }
    static void store(const QString& text) {
        openPreferences()->setValue(QStringLiteral("bookshelf"), text);
    }
    // Writes the preferences file by hand, as a person editing it would.
    static void writeIni(const QByteArray& text) {
        openPreferences()->clear();
        openPreferences()->sync();
        ASSERT_TRUE(file_helpers::write(iniPath(), text));
    }
    static BookPtr book(const QString& name) {
        auto b = std::make_shared<Book>();
        b->md5 = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
        b->name = name;
        b->path = QStringLiteral("/books/") + name + QStringLiteral(".pdf");
        return b;
    }
    static QStringList unreadableCopies() {
        QStringList keys;
        for (const QString& key : openPreferences()->allKeys())
            if (key.startsWith(QStringLiteral("bookshelf.unreadable")))
                keys << key;
        return keys;
    }
};

TEST_F(BookRepositoryTest, FirstStartGivesAnEmptyShelfAndStoresNothing) {
    BookRepository repo(QStringLiteral("bookshelf"));
    EXPECT_EQ(repo.loadBooks(), LoadResult::nothingStored);
    EXPECT_TRUE(repo.books().isEmpty());
    EXPECT_FALSE(openPreferences()->contains(QStringLiteral("bookshelf")));
}

TEST_F(BookRepositoryTest, SavedShelfLoadsBackUnchangedFromTheIniFile) {
    BookPtr a = book(QStringLiteral("线性代数, 第二版")); // a comma must not turn it into a list
    a->lastReadPage = 7;
    a->tags = {QStringLiteral("数学")};
    openPreferences()->setValue(QStringLiteral("fontFamily"), QStringLiteral("Noto"));
    EXPECT_FALSE(BookRepository(QStringLiteral("bookshelf")).saveBooks({a, book("b")}));

    // The store is an INI file in the config directory, with the Chinese as UTF-8, and the
    // other keys of the file are kept.
    EXPECT_TRUE(iniPath().endsWith(QStringLiteral(".config/Lekto/Lekto.ini")))
        << iniPath().toStdString();
    EXPECT_TRUE(
        QString::fromUtf8(file_helpers::read(iniPath())).contains(QStringLiteral("线性代数")));
    EXPECT_EQ(stored(QStringLiteral("fontFamily")), QStringLiteral("Noto"));
    EXPECT_EQ(file_helpers::entries(QFileInfo(iniPath()).absolutePath()),
              QStringList{QStringLiteral("Lekto.ini")})
        << "no temporary file is left behind";

    BookRepository repo(QStringLiteral("bookshelf"));
    ASSERT_EQ(repo.loadBooks(), LoadResult::loaded);
    ASSERT_EQ(repo.books().size(), 2);
    EXPECT_EQ(repo.books()[0]->toJson().dump(), a->toJson().dump());
    EXPECT_EQ(repo.books()[1]->name, QStringLiteral("b"));
    EXPECT_NE(stored().indexOf(QStringLiteral("\"readProgress\":0.0")), -1);
}

TEST_F(BookRepositoryTest, AnyBadStoredShelfLoadsAsEmptyAndKeepsPreviousBooks) {
    const QString good = BookRepository::encode({book(QStringLiteral("ok"))});
    const QString noImage = QString(good).replace(QStringLiteral("\"image\":\"\","), QString());
    const QString badDate =
        QString(good).replace(QRegularExpression(QStringLiteral("\"addedTime\":\"[^\"]*\"")),
                              QStringLiteral("\"addedTime\":\"2025-13-45T99:99:99\""));
    for (const QString& bad :
         {QStringLiteral("not json"), QStringLiteral("{\"a\":1}"), QStringLiteral("[1]"), noImage,
          badDate,
          QStringLiteral("[") + good.mid(1, good.size() - 2) + QStringLiteral(",{\"md5\":1}]")}) {
        BookRepository repo(QStringLiteral("bookshelf"));
        store(good);
        ASSERT_EQ(repo.loadBooks(), LoadResult::loaded);
        store(bad);
        EXPECT_EQ(repo.loadBooks(), LoadResult::unreadable) << bad.toStdString();
        ASSERT_EQ(repo.books().size(), 1) << "one bad element hides the shelf, nothing else";
        EXPECT_EQ(repo.books()[0]->name, QStringLiteral("ok"));
        EXPECT_TRUE(BookRepository(QStringLiteral("bookshelf")).books().isEmpty());
    }
}

TEST_F(BookRepositoryTest, UnreadableShelfIsCopiedAsideOnceAndNeverOverwritten) {
    BookRepository repo(QStringLiteral("bookshelf"));
    store(QStringLiteral("first broken shelf"));
    EXPECT_EQ(repo.loadBooks(), LoadResult::unreadable);
    EXPECT_EQ(repo.unreadableCopy(), QStringLiteral("bookshelf.unreadable"));
    EXPECT_EQ(stored(QStringLiteral("bookshelf.unreadable")), QStringLiteral("first broken shelf"));
    EXPECT_EQ(repo.loadBooks(), LoadResult::unreadable) << "loading again makes no second copy";
    EXPECT_EQ(unreadableCopies().size(), 1);
    EXPECT_FALSE(repo.saveBooks({book(QStringLiteral("new"))}));
    EXPECT_EQ(repo.loadBooks(), LoadResult::loaded);

    // A second unreadable shelf never overwrites the first copy.
    store(QStringLiteral("second broken shelf"));
    EXPECT_FALSE(repo.saveBooks({book(QStringLiteral("newer"))}));
    EXPECT_EQ(stored(QStringLiteral("bookshelf.unreadable")), QStringLiteral("first broken shelf"));
    const QStringList copies = unreadableCopies();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(stored(copies[1]), QStringLiteral("second broken shelf"));

    // A readable shelf is simply replaced.
    EXPECT_FALSE(repo.saveBooks({}));
    EXPECT_EQ(stored(), QStringLiteral("[]"));
    EXPECT_EQ(openPreferences()->allKeys().size(), 3);
}

// A shelf typed into the file as plain JSON, without the quotes QSettings wants: QSettings splits
// it at its commas and drops its quotes, so only the file's own text tells what it was.
TEST_F(BookRepositoryTest, ShelfWrittenAsUnquotedJsonIsReadAndKeptAsOneText) {
    BookPtr a = book(QStringLiteral("线性代数, 第二版"));
    a->lastReadPage = 3;
    const QString json = BookRepository::encode({a, book(QStringLiteral("b"))});
    writeIni("; my shelf\n[General]\nbookshelf=" + json.toUtf8() + "\nfontFamily=Noto\n");

    BookRepository repo(QStringLiteral("bookshelf"));
    ASSERT_EQ(repo.loadBooks(), LoadResult::loaded);
    ASSERT_EQ(repo.books().size(), 2);
    EXPECT_EQ(repo.books()[0]->toJson().dump(), a->toJson().dump());
    // Stored back as one text at once, so that no later write of the file mangles the list.
    EXPECT_EQ(openPreferences()->value(QStringLiteral("bookshelf")).typeId(), QMetaType::QString);
    openPreferences()->setValue(QStringLiteral("fontFamily"), QStringLiteral("Other"));
    openPreferences()->sync();
    EXPECT_EQ(stored(), json);
    EXPECT_EQ(BookRepository(QStringLiteral("bookshelf")).loadBooks(), LoadResult::loaded);
}

TEST_F(BookRepositoryTest, UnreadableUnquotedValueIsKeptWithItsExactText) {
    const QByteArray cases[] = {
        R"([{"md5":"x","name":"a, b"},{"md5":"y"}])", // JSON, but not a shelf
        R"([{"md5":"x", "name":"a"}, {broken)",       // not JSON
        R"(a, "b, c", d)",                            // a plain list
    };
    for (const QByteArray& text : cases) {
        writeIni("[General]\nbookshelf=" + text + "\n");
        BookRepository repo(QStringLiteral("bookshelf"));
        EXPECT_EQ(repo.loadBooks(), LoadResult::unreadable) << text.constData();
        EXPECT_EQ(stored(QStringLiteral("bookshelf.unreadable")), QString::fromUtf8(text));
        EXPECT_FALSE(repo.saveBooks({book(QStringLiteral("new"))}));
        EXPECT_EQ(stored(QStringLiteral("bookshelf.unreadable")), QString::fromUtf8(text));
        EXPECT_EQ(unreadableCopies().size(), 1) << text.constData();
    }
}

// A save that cannot be completed (here every write past a size limit fails, as on a full disk)
// leaves the stored file exactly as it was and says why.
TEST_F(BookRepositoryTest, SaveThatCannotBeCompletedLeavesTheOldFileByteIdentical) {
    QList<BookPtr> many;
    for (int i = 0; i < 60; ++i)
        many << book(QStringLiteral("书 %1").arg(i));
    BookRepository repo(QStringLiteral("bookshelf"));
    ASSERT_FALSE(repo.saveBooks({book(QStringLiteral("old"))}));
    openPreferences()->setValue(QStringLiteral("zzz.after"),
                                QStringLiteral("a key after the shelf"));
    openPreferences()->sync();
    const QByteArray before = file_helpers::read(iniPath());

    // How big the new file would be, measured by saving it once and putting the old one back.
    ASSERT_FALSE(repo.saveBooks(many));
    const qint64 full = QFileInfo(iniPath()).size();
    ASSERT_TRUE(file_helpers::write(iniPath(), before));
    openPreferences()->sync();

    for (const rlim_t limit : {rlim_t(0), rlim_t(before.size() / 2), rlim_t(before.size() + 100),
                               rlim_t(full / 2), rlim_t(full - 1)}) {
        std::optional<QString> failed;
        {
            FileSizeLimit disk(limit);
            failed = repo.saveBooks(many);
        }
        ASSERT_TRUE(failed.has_value()) << limit;
        EXPECT_FALSE(failed->isEmpty());
        EXPECT_EQ(file_helpers::read(iniPath()), before) << limit;
        EXPECT_EQ(file_helpers::entries(QFileInfo(iniPath()).absolutePath()),
                  QStringList{QStringLiteral("Lekto.ini")})
            << limit;
        ASSERT_EQ(repo.loadBooks(), LoadResult::loaded);
        EXPECT_EQ(repo.books().size(), 1);
        EXPECT_EQ(stored(QStringLiteral("zzz.after")), QStringLiteral("a key after the shelf"));
    }
    EXPECT_FALSE(repo.saveBooks(many)) << "with room again, the save goes through";
    EXPECT_EQ(QFileInfo(iniPath()).size(), full);
}

} // namespace
