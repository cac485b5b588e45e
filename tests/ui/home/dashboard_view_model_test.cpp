/*
 * Checks how the shelf's view model sorts, adds, removes, stores and reloads books, using a
 * repository over the preferences rather than a mock. A test puts books into the store, lets a
 * fresh model load them, acts on the model, then reads the order, the signals or the stored shelf.
 * The shelf and the sort choice both live in the preferences, which outlast a model, so they are
 * cleared before each test. Whatever should have been saved is read back through a second
 * repository, because the model's own list would show changes that were not stored.
 */
#include "ui/home/vm/dashboard_view_model.h"

#include "utils/preferences.h"

#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The books share one md5, so these tests tell books apart by path or name. Without a path, one is
// made from the name: "a" gets /nowhere/a, which the tests treat as a file that does not exist.
BookPtr makeBook(const QString& name, const QString& path = {}) {
    auto b = std::make_shared<Book>();
    b->md5 = QStringLiteral("00000000000000000000000000000000");
    b->name = name;
    b->path = path.isEmpty() ? QStringLiteral("/nowhere/") + name : path;
    return b;
}

// Gives the names in the order the model holds its books, so comparing the list checks the sorting
// as well as the contents.
QStringList names(const DashboardViewModel& vm) {
    QStringList out;
    for (const BookPtr& b : vm.books())
        out << b->name;
    return out;
}

// Gives each test an empty store and a directory of its own for files whose length or existence
// matters.
class DashboardViewModelTest : public ::testing::Test {
protected:
    void SetUp() override { openPreferences()->clear(); }

    // A model whose shelf holds `books`, stored and loaded as the program does at start.
    std::unique_ptr<DashboardViewModel> modelWith(const QList<BookPtr>& books) {
        // The books go through the store, so the model holds objects of its own and not the
        // pointers passed in. Tests that change a loaded book must therefore reach it through
        // vm->books().
        BookRepository(QStringLiteral("bookshelf")).saveBooks(books);
        auto vm = std::make_unique<DashboardViewModel>(
            std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
        vm->loadBooks();
        return vm;
    }

    // Opening for writing truncates, so a second call with the same name replaces the file: s.pdf
    // goes from 10 to 1000 bytes that way. The data is flushed when f goes out of scope, before
    // the caller can ask for the length.
    QString writeFile(const QString& name, int bytes) {
        const QString path = _dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return path;
    }

    QTemporaryDir _dir;
};

TEST_F(DashboardViewModelTest, SortsByNameDigitsFirstThenIgnoringCase) {
    struct Case {
        QStringList input;
        QStringList ascending;
    };
    // Digits compare as characters, not as numbers: "10 A" comes before "2 B" and "x10" before
    // "x9", because '1' is less than '2' and '9'. The empty name falls between digits and letters,
    // and names that differ only in case put the capital first.
    const Case cases[] = {
        {{"apple", "Banana", "2 B", "10 A"}, {"10 A", "2 B", "apple", "Banana"}},
        {{"b", "B", "a", "A"}, {"A", "a", "B", "b"}},
        {{"中文", "Zeta", "", "9"}, {"9", "", "Zeta", "中文"}},
        {{"x10", "x9", "X1"}, {"X1", "x10", "x9"}},
    };
    for (const Case& c : cases) {
        openPreferences()->clear(); // the sort chosen in the case before is kept otherwise
        QList<BookPtr> books;
        for (const QString& n : c.input)
            books << makeBook(n, QStringLiteral("/p/") + QString::number(books.size()));
        auto vm = modelWith(books);
        EXPECT_EQ(names(*vm), c.ascending) << c.input.join(',').toStdString();
        vm->setSortOption(SortOption::fileName); // the active option again: reversed
        // Descending is the exact mirror of ascending, ties included: A, a, B, b becomes b, B, a,
        // A.
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(names(*vm), descending);
        EXPECT_EQ(vm->sortDirection(), SortDirection::descending);
    }
}

TEST_F(DashboardViewModelTest, SortsBySizeReadFromDiskWithMissingFilesLast) {
    auto vm =
        modelWith({makeBook(QStringLiteral("big"), writeFile(QStringLiteral("big.pdf"), 300)),
                   makeBook(QStringLiteral("gone"), _dir.filePath(QStringLiteral("gone.pdf"))),
                   makeBook(QStringLiteral("small"), writeFile(QStringLiteral("s.pdf"), 10)),
                   makeBook(QStringLiteral("mid"), writeFile(QStringLiteral("m.pdf"), 100))});
    QSignalSpy changed(vm.get(), &DashboardViewModel::changed);
    // A newly chosen option starts ascending: 10, 100, 300 bytes, then the missing file.
    vm->setSortOption(SortOption::fileSize);
    EXPECT_EQ(names(*vm), (QStringList{"small", "mid", "big", "gone"}));
    EXPECT_EQ(vm->sortDirection(), SortDirection::ascending);
    vm->setSortOption(SortOption::fileSize);
    // Reversing moves the missing file to the front; it counts as the largest and is not pinned to
    // the end.
    EXPECT_EQ(names(*vm), (QStringList{"gone", "big", "mid", "small"}));

    // The length is read now, not taken from the stored fileSize.
    writeFile(QStringLiteral("s.pdf"), 1000);
    // Going through the name order is needed, since choosing fileSize while it is active would
    // only flip the direction. Chosen afresh it sorts 100, 300, 1000 bytes.
    vm->setSortOption(SortOption::fileName);
    vm->setSortOption(SortOption::fileSize);
    EXPECT_EQ(names(*vm), (QStringList{"mid", "big", "small", "gone"}));
    EXPECT_EQ(vm->sortOption(), SortOption::fileSize);
    vm->setSortOption(SortOption::fileName);
    EXPECT_EQ(names(*vm), (QStringList{"big", "gone", "mid", "small"}));
    EXPECT_EQ(vm->sortDirection(), SortDirection::ascending);
    // One signal for each of the five setSortOption calls since the spy was attached, the two
    // reversals included.
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(DashboardViewModelTest, AddingAPathAlreadyOnTheShelfChangesNothing) {
    auto vm = modelWith({makeBook(QStringLiteral("a"), QStringLiteral("/x/a.pdf"))});
    // The raw stored text is kept, so a refused book that still altered the stored shelf would
    // show up.
    const QString before = openPreferences()->value(QStringLiteral("bookshelf")).toString();
    QSignalSpy changed(vm.get(), &DashboardViewModel::changed);

    // The path alone decides what a duplicate is; the different name does not help.
    EXPECT_FALSE(vm->addBook(makeBook(QStringLiteral("other name"), QStringLiteral("/x/a.pdf"))));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(openPreferences()->value(QStringLiteral("bookshelf")).toString(), before);
    EXPECT_FALSE(vm->isBookExists(QStringLiteral("/x/A.pdf"))) << "paths compare exactly";

    EXPECT_TRUE(vm->addBook(makeBook(QStringLiteral("b"), QStringLiteral("/x/A.pdf"))));
    EXPECT_EQ(changed.count(), 1);
    BookRepository stored(QStringLiteral("bookshelf"));
    ASSERT_EQ(stored.loadBooks(), BookRepository::LoadResult::loaded);
    EXPECT_EQ(stored.books().size(), 2);
}

TEST_F(DashboardViewModelTest, ReadingPositionsReachTheStoreWhenTheShelfIsSaved) {
    auto vm = modelWith({makeBook(QStringLiteral("a"))});
    // This changes the object the model holds, and the store still says 0 until updateCurrentBook
    // saves the shelf.
    vm->books().first()->lastReadPage = 42; // a reader moved on, in memory
    BookRepository stored(QStringLiteral("bookshelf"));
    stored.loadBooks();
    EXPECT_EQ(stored.books().first()->lastReadPage, 0);
    vm->updateCurrentBook();
    stored.loadBooks();
    EXPECT_EQ(stored.books().first()->lastReadPage, 42);
}

TEST_F(DashboardViewModelTest, SortChoiceIsKeptAcrossRestarts) {
    struct Case {
        // The options are picked in this order before the restart, and picking one twice reverses
        // it. The files have 1 (b), 20 (c) and 30 (a) bytes, so size ascending gives b, c, a.
        std::vector<SortOption> chosen;
        SortOption option;
        SortDirection direction;
        QStringList names;
    };
    const Case cases[] = {
        {{}, SortOption::fileName, SortDirection::ascending, {"a", "b", "c"}},
        {{SortOption::fileName}, SortOption::fileName, SortDirection::descending, {"c", "b", "a"}},
        {{SortOption::fileSize}, SortOption::fileSize, SortDirection::ascending, {"b", "c", "a"}},
        {{SortOption::fileSize, SortOption::fileSize},
         SortOption::fileSize,
         SortDirection::descending,
         {"a", "c", "b"}},
        {{SortOption::fileSize, SortOption::fileName},
         SortOption::fileName,
         SortDirection::ascending,
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        openPreferences()->clear();
        auto vm = modelWith({makeBook(QStringLiteral("b"), writeFile(QStringLiteral("b"), 1)),
                             makeBook(QStringLiteral("a"), writeFile(QStringLiteral("a"), 30)),
                             makeBook(QStringLiteral("c"), writeFile(QStringLiteral("c"), 20))});
        for (SortOption option : c.chosen)
            vm->setSortOption(option);
        // A second model over the same preferences plays the restarted program; it shares no
        // objects with the first, so what it knows came from the store.
        auto restarted = std::make_unique<DashboardViewModel>(
            std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
        restarted->loadBooks();
        EXPECT_EQ(restarted->sortOption(), c.option);
        EXPECT_EQ(restarted->sortDirection(), c.direction);
        EXPECT_EQ(names(*restarted), c.names);
    }
}

TEST_F(DashboardViewModelTest, StoredBooksWithoutASizeGetItFromTheirFile) {
    // The stored size is left empty here, and loading fills it with the file's length in bytes,
    // "1536". The missing file has no length to read and stays empty.
    BookPtr old = makeBook(QStringLiteral("old"), writeFile(QStringLiteral("old.pdf"), 1536));
    BookPtr known = makeBook(QStringLiteral("known"), writeFile(QStringLiteral("known.pdf"), 10));
    known->fileSize = QStringLiteral("777"); // what was stored is kept
    BookPtr gone = makeBook(QStringLiteral("gone"), _dir.filePath(QStringLiteral("gone.pdf")));
    auto vm = modelWith({old, known, gone});
    const std::pair<const char*, const char*> cases[] = {
        {"old", "1536"}, {"known", "777"}, {"gone", ""}};
    for (const auto& [name, size] : cases) {
        const auto it = std::find_if(vm->books().begin(), vm->books().end(),
                                     [&](const BookPtr& b) { return b->name == name; });
        ASSERT_NE(it, vm->books().end());
        EXPECT_EQ((*it)->fileSize.toStdString(), size) << name;
    }
    vm->saveShelf();
    BookRepository stored(QStringLiteral("bookshelf"));
    ASSERT_EQ(stored.loadBooks(), BookRepository::LoadResult::loaded);
    // The quotes in the search text check that the size is stored as a string, and that the value
    // found at load time is written back.
    EXPECT_TRUE(BookRepository::encode(stored.books()).contains(QStringLiteral("\"1536\"")));
}

TEST_F(DashboardViewModelTest, RemovingABookStoresTheShelfWithoutItAndKeepsItsFiles) {
    const QString pdf = writeFile(QStringLiteral("keep.pdf"), 100);
    const QString notes = writeFile(QStringLiteral("keep.json"), 20);
    BookPtr keep = makeBook(QStringLiteral("keep"), pdf);
    auto vm = modelWith({keep, makeBook(QStringLiteral("other"))});
    QSignalSpy changed(vm.get(), &DashboardViewModel::changed);
    // The name order puts "keep" before "other", so the first book is the one backed by real
    // files.
    EXPECT_TRUE(vm->removeBook(vm->books().first()));
    EXPECT_FALSE(vm->removeBook(keep)) << "already gone";
    EXPECT_EQ(names(*vm), QStringList{QStringLiteral("other")});
    // The second, refused removal must not signal a change.
    EXPECT_EQ(changed.count(), 1);
    BookRepository stored(QStringLiteral("bookshelf"));
    ASSERT_EQ(stored.loadBooks(), BookRepository::LoadResult::loaded);
    ASSERT_EQ(stored.books().size(), 1);
    EXPECT_EQ(stored.books().first()->name, QStringLiteral("other"));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(QFile::exists(notes));
}

TEST_F(DashboardViewModelTest, ReadingPositionsAreStoredAFewSecondsAfterTheLastChange) {
    auto vm = modelWith({makeBook(QStringLiteral("a"))});
    // Loads a new repository on each call, so it sees the store as it is now and not the page held
    // in memory.
    auto storedPage = [] {
        BookRepository stored(QStringLiteral("bookshelf"));
        stored.loadBooks();
        return stored.books().first()->lastReadPage;
    };
    // Three quick changes must end in the last page, 3, being stored.
    for (int page = 1; page <= 3; ++page) {
        vm->books().first()->lastReadPage = page;
        vm->readingPositionChanged();
    }
    // Half the delay is too short for the save to have run. The waits run the event loop, without
    // which a timer could not fire.
    QTest::qWait(DashboardViewModel::kSaveDelayMs / 2);
    EXPECT_EQ(storedPage(), 0) << "not yet: pages still turning";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return storedPage() == 3; }, DashboardViewModel::kSaveDelayMs * 3));
}

TEST_F(DashboardViewModelTest, UnreadableShelfAndFailedSavesAreToldOnce) {
    openPreferences()->setValue(QStringLiteral("bookshelf"), QStringLiteral("[{broken"));
    DashboardViewModel vm(std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
    QSignalSpy notices(&vm, &DashboardViewModel::noticeRaised);
    vm.loadBooks();
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][0].toString(),
              QStringLiteral("书架数据无法读取，原内容已保存为 bookshelf.unreadable"));

    // The folder cannot take the new file: one notice for a run of failures, a new one after a
    // save went through.
    const QString config = QFileInfo(openPreferences()->fileName()).absolutePath();
    // The settings folder is moved aside and a plain file takes its name, so nothing can be
    // created under that path.
    const QString blocked = config + QStringLiteral(".blocked");
    ASSERT_TRUE(QDir().rename(config, blocked));
    ASSERT_TRUE(file_helpers::write(config, "a file where the folder should be"));
    EXPECT_FALSE(vm.saveShelf());
    EXPECT_FALSE(vm.saveShelf());
    // The plain file has to go first, as the rename needs the name free. The folder must be back
    // before any assertion that could end the test, or later tests would run without their
    // preferences.
    ASSERT_TRUE(QFile::remove(config));
    ASSERT_TRUE(QDir().rename(blocked, config));
    // One notice came from loading and one from the two failed saves together.
    EXPECT_EQ(notices.count(), 2);
    EXPECT_TRUE(notices[1][0].toString().startsWith(QStringLiteral("无法保存书架：")));
    EXPECT_TRUE(vm.saveShelf());
    EXPECT_EQ(notices.count(), 2);
}

} // namespace
