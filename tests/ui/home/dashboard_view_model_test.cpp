#include "ui/home/vm/dashboard_view_model.h"

#include "utils/preferences.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

BookPtr makeBook(const QString& name, const QString& path = {}) {
    auto b = std::make_shared<Book>();
    b->md5 = QStringLiteral("00000000000000000000000000000000");
    b->name = name;
    b->path = path.isEmpty() ? QStringLiteral("/nowhere/") + name : path;
    return b;
}

QStringList names(const DashboardViewModel& vm) {
    QStringList out;
    for (const BookPtr& b : vm.books())
        out << b->name;
    return out;
}

class DashboardViewModelTest : public ::testing::Test {
protected:
    void SetUp() override { openPreferences()->clear(); }

    // A model whose shelf holds `books`, stored and loaded as the program does at start.
    std::unique_ptr<DashboardViewModel> modelWith(const QList<BookPtr>& books) {
        BookRepository(QStringLiteral("bookshelf")).saveBooks(books);
        auto vm = std::make_unique<DashboardViewModel>(
            std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
        vm->loadBooks();
        return vm;
    }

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
    const Case cases[] = {
        {{"apple", "Banana", "2 B", "10 A"}, {"10 A", "2 B", "apple", "Banana"}},
        {{"b", "B", "a", "A"}, {"A", "a", "B", "b"}},
        {{"中文", "Zeta", "", "9"}, {"9", "", "Zeta", "中文"}},
        {{"x10", "x9", "X1"}, {"X1", "x10", "x9"}},
    };
    for (const Case& c : cases) {
        QList<BookPtr> books;
        for (const QString& n : c.input)
            books << makeBook(n, QStringLiteral("/p/") + QString::number(books.size()));
        auto vm = modelWith(books);
        EXPECT_EQ(names(*vm), c.ascending) << c.input.join(',').toStdString();
        vm->setSortOption(SortOption::fileName); // the active option again: reversed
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
    vm->setSortOption(SortOption::fileSize);
    EXPECT_EQ(names(*vm), (QStringList{"small", "mid", "big", "gone"}));
    EXPECT_EQ(vm->sortDirection(), SortDirection::ascending);
    vm->setSortOption(SortOption::fileSize);
    EXPECT_EQ(names(*vm), (QStringList{"gone", "big", "mid", "small"}));

    // The length is read now, not taken from the stored fileSize.
    writeFile(QStringLiteral("s.pdf"), 1000);
    vm->setSortOption(SortOption::fileName);
    vm->setSortOption(SortOption::fileSize);
    EXPECT_EQ(names(*vm), (QStringList{"mid", "big", "small", "gone"}));
    EXPECT_EQ(vm->sortOption(), SortOption::fileSize);
    vm->setSortOption(SortOption::fileName);
    EXPECT_EQ(names(*vm), (QStringList{"big", "gone", "mid", "small"}));
    EXPECT_EQ(vm->sortDirection(), SortDirection::ascending);
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(DashboardViewModelTest, AddingAPathAlreadyOnTheShelfChangesNothing) {
    auto vm = modelWith({makeBook(QStringLiteral("a"), QStringLiteral("/x/a.pdf"))});
    const QString before = openPreferences()->value(QStringLiteral("bookshelf")).toString();
    QSignalSpy changed(vm.get(), &DashboardViewModel::changed);

    EXPECT_FALSE(vm->addBook(makeBook(QStringLiteral("other name"), QStringLiteral("/x/a.pdf"))));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(openPreferences()->value(QStringLiteral("bookshelf")).toString(), before);
    EXPECT_FALSE(vm->isBookExists(QStringLiteral("/x/A.pdf"))) << "paths compare exactly";

    EXPECT_TRUE(vm->addBook(makeBook(QStringLiteral("b"), QStringLiteral("/x/A.pdf"))));
    EXPECT_EQ(changed.count(), 1);
    BookRepository stored(QStringLiteral("bookshelf"));
    ASSERT_TRUE(stored.loadBooks());
    EXPECT_EQ(stored.books().size(), 2);
}

TEST_F(DashboardViewModelTest, ReadingPositionsReachTheStoreWhenTheShelfIsSaved) {
    auto vm = modelWith({makeBook(QStringLiteral("a"))});
    vm->books().first()->lastReadPage = 42; // a reader moved on, in memory
    BookRepository stored(QStringLiteral("bookshelf"));
    stored.loadBooks();
    EXPECT_EQ(stored.books().first()->lastReadPage, 0);
    vm->updateCurrentBook();
    stored.loadBooks();
    EXPECT_EQ(stored.books().first()->lastReadPage, 42);
}

TEST_F(DashboardViewModelTest, EveryStartSortsByNameAscending) {
    auto vm = modelWith({makeBook(QStringLiteral("b")), makeBook(QStringLiteral("a"))});
    vm->setSortOption(SortOption::fileName);
    vm->saveShelf(); // stored in descending order
    auto restarted = modelWith(vm->books());
    EXPECT_EQ(names(*restarted), (QStringList{"a", "b"}));
    EXPECT_EQ(restarted->sortOption(), SortOption::fileName);
}

} // namespace
