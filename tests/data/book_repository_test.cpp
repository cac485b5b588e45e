#include "data/repositories/book_repository.h"

#include "utils/preferences.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class BookRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { openPreferences()->clear(); }

    static QString stored(const QString& key = QStringLiteral("bookshelf")) {
        return openPreferences()->value(key).toString();
    }
    static void store(const QString& text) {
        openPreferences()->setValue(QStringLiteral("bookshelf"), text);
    }
    static BookPtr book(const QString& name) {
        auto b = std::make_shared<Book>();
        b->md5 = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
        b->name = name;
        b->path = QStringLiteral("/books/") + name + QStringLiteral(".pdf");
        return b;
    }
};

TEST_F(BookRepositoryTest, FirstStartGivesAnEmptyShelfAndStoresNothing) {
    BookRepository repo(QStringLiteral("bookshelf"));
    EXPECT_FALSE(repo.loadBooks());
    EXPECT_TRUE(repo.books().isEmpty());
    EXPECT_FALSE(openPreferences()->contains(QStringLiteral("bookshelf")));
}

TEST_F(BookRepositoryTest, SavedShelfLoadsBackUnchangedFromTheIniFile) {
    BookPtr a = book(QStringLiteral("线性代数, 第二版")); // a comma must not turn it into a list
    a->lastReadPage = 7;
    a->tags = {QStringLiteral("数学")};
    BookRepository(QStringLiteral("bookshelf")).saveBooks({a, book(QStringLiteral("b"))});

    // The store is an INI file in the config directory, with the Chinese as UTF-8.
    const QString file = openPreferences()->fileName();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".config/Lekto/Lekto.ini"))) << file.toStdString();
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("线性代数")));

    BookRepository repo(QStringLiteral("bookshelf"));
    ASSERT_TRUE(repo.loadBooks());
    ASSERT_EQ(repo.books().size(), 2);
    EXPECT_EQ(repo.books()[0]->toJson().dump(), a->toJson().dump());
    EXPECT_EQ(repo.books()[1]->name, QStringLiteral("b"));
    EXPECT_NE(stored().indexOf(QStringLiteral("\"readProgress\":0.0")), -1);
}

TEST_F(BookRepositoryTest, AnyBadStoredShelfLoadsAsEmptyAndKeepsPreviousBooks) {
    const QString good = BookRepository::encode({book(QStringLiteral("ok"))});
    const QString noImage = QString(good).replace(QStringLiteral("\"image\":\"\","), QString());
    for (const QString& bad :
         {QStringLiteral("not json"), QStringLiteral("{\"a\":1}"), QStringLiteral("[1]"), noImage,
          QStringLiteral("[") + good.mid(1, good.size() - 2) + QStringLiteral(",{\"md5\":1}]")}) {
        BookRepository repo(QStringLiteral("bookshelf"));
        store(good);
        ASSERT_TRUE(repo.loadBooks());
        store(bad);
        EXPECT_FALSE(repo.loadBooks()) << bad.toStdString();
        ASSERT_EQ(repo.books().size(), 1) << "one bad element hides the shelf, nothing else";
        EXPECT_EQ(repo.books()[0]->name, QStringLiteral("ok"));
        EXPECT_TRUE(BookRepository(QStringLiteral("bookshelf")).books().isEmpty());
    }
}

TEST_F(BookRepositoryTest, UnreadableShelfIsSetAsideBeforeASaveReplacesIt) {
    BookRepository repo(QStringLiteral("bookshelf"));
    store(QStringLiteral("first broken shelf"));
    EXPECT_FALSE(repo.loadBooks());
    repo.saveBooks({book(QStringLiteral("new"))});
    EXPECT_EQ(stored(QStringLiteral("bookshelf.unreadable")), QStringLiteral("first broken shelf"));
    EXPECT_TRUE(repo.loadBooks());

    // A second unreadable shelf never overwrites the first copy.
    store(QStringLiteral("second broken shelf"));
    repo.saveBooks({book(QStringLiteral("newer"))});
    EXPECT_EQ(stored(QStringLiteral("bookshelf.unreadable")), QStringLiteral("first broken shelf"));
    QStringList copies;
    for (const QString& key : openPreferences()->allKeys())
        if (key.startsWith(QStringLiteral("bookshelf.unreadable.")))
            copies << stored(key);
    EXPECT_EQ(copies, QStringList{QStringLiteral("second broken shelf")});

    // A readable shelf is simply replaced.
    repo.saveBooks({});
    EXPECT_EQ(stored(), QStringLiteral("[]"));
    EXPECT_EQ(openPreferences()->allKeys().size(), 3);
}

} // namespace
