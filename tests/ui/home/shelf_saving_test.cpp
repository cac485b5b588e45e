/*
 * Checks that a reading position changed only in memory reaches the stored shelf when a tab closes
 * and again when the main window closes.
 */
#include "app/my_app.h"
#include "ui/home/vm/app_scope.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "utils/preferences.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// Loads through a new repository on each call, so the result is what was stored and not the view
// model's copy; -1 means an empty shelf, apart from page 0.
int storedPage() {
    BookRepository stored(QStringLiteral("bookshelf"));
    stored.loadBooks();
    return stored.books().isEmpty() ? -1 : stored.books().first()->lastReadPage;
}

TEST(ShelfSavingTest, ReadingPositionsAreStoredWhenATabClosesAndWhenTheWindowCloses) {
    openPreferences()->clear();
    NewTabbedViewController::resetInstance();
    auto book = std::make_shared<Book>();
    book->md5 = QStringLiteral("00000000000000000000000000000000");
    book->name = QStringLiteral("书");
    book->path = QStringLiteral("/books/书.pdf");
    BookRepository(QStringLiteral("bookshelf")).saveBooks({book});

    MyApp window;
    window.showCentred();
    DashboardViewModel* shelf = AppScope::dashboardViewModel();
    shelf->loadBooks();
    auto* tabs = NewTabbedViewController::_instance();
    tabs->addTab([] { return new QLabel; }, QStringLiteral("书"));

    shelf->books().first()->lastReadPage = 12;
    // The 12 is so far only in the shelf's book; without this check an earlier save could pass for
    // the one on closing.
    EXPECT_EQ(storedPage(), 0);
    ASSERT_TRUE(tabs->closeTab(1));
    EXPECT_EQ(storedPage(), 12);

    shelf->books().first()->lastReadPage = 30;
    window.close();
    EXPECT_EQ(storedPage(), 30);
    NewTabbedViewController::resetInstance();
}

} // namespace
