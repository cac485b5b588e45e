#pragma once

#include "data/repositories/book_repository.h"
#include "domain/models/sort.h"

#include <QObject>

#include <memory>

// The in-memory bookshelf in display order, its sort, and what the home screen does with it.
// One instance lives for the whole program (AppScope). UI thread only.
class DashboardViewModel : public QObject {
    Q_OBJECT
public:
    explicit DashboardViewModel(std::unique_ptr<BookRepository> repository,
                                QObject* parent = nullptr);

    const QList<BookPtr>& books() const { return _books; }
    SortOption sortOption() const { return _sortOption; }
    SortDirection sortDirection() const { return _sortDirection; }
    BookRepository& repository() const { return *_repository; }

    void loadBooks();
    // The active option again reverses the direction; another option sorts ascending by it.
    void setSortOption(SortOption option);
    // Adds, sorts, notifies and saves; false (and nothing changes) when the path is on the shelf.
    bool addBook(const BookPtr& book);
    bool isBookExists(const QString& path) const;
    // Writes the whole shelf, with every book's reading position, and logs the positions.
    void updateCurrentBook();
    // Writes the whole shelf.
    void saveShelf();

Q_SIGNALS:
    void changed();

private:
    void _sortBooks();

    std::unique_ptr<BookRepository> _repository;
    QList<BookPtr> _books;
    SortOption _sortOption = SortOption::fileName;
    SortDirection _sortDirection = SortDirection::ascending;
};
