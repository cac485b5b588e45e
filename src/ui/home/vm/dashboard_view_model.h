#pragma once

#include "data/repositories/book_repository.h"
#include "domain/models/sort.h"

#include <QObject>
#include <QTimer>

#include <memory>

// The in-memory bookshelf in display order, its sort, and what the home screen does with it.
// One instance lives for the whole program (AppScope). UI thread only.
class DashboardViewModel : public QObject {
    Q_OBJECT
public:
    // How long after a reading position changes the shelf is written.
    static constexpr int kSaveDelayMs = 3000;

    // The sort chosen last (preferences "sortOption" and "sortAscending") is restored.
    explicit DashboardViewModel(std::unique_ptr<BookRepository> repository,
                                QObject* parent = nullptr);

    const QList<BookPtr>& books() const { return _books; }
    SortOption sortOption() const { return _sortOption; }
    SortDirection sortDirection() const { return _sortDirection; }
    BookRepository& repository() const { return *_repository; }

    // Books stored without a size get it from their file (kept with the next save).
    void loadBooks();
    // The active option again reverses the direction; another option sorts ascending by it. The
    // choice is kept for the next start.
    void setSortOption(SortOption option);
    // Adds, sorts, notifies and saves; false (and nothing changes) when the path is on the shelf.
    bool addBook(const BookPtr& book);
    // Takes the book off the shelf and saves; its file and annotations stay where they are.
    bool removeBook(const BookPtr& book);
    bool isBookExists(const QString& path) const { return bookAt(path) != nullptr; }
    // The book whose file is `path`, or null.
    BookPtr bookAt(const QString& path) const;
    // The book read last (the latest last-read time among books opened at least once), or null.
    BookPtr lastReadBook() const;
    // Whether the stored shelf has been read (loadBooks).
    bool isLoaded() const { return _loaded; }
    // Writes the whole shelf, with every book's reading position, and logs the positions.
    void updateCurrentBook();
    // Writes the whole shelf now; false when it could not be written (the stored one is then
    // unchanged, and the user is told once through noticeRaised). Nothing is written before
    // the shelf was first loaded.
    bool saveShelf();
    // A book's reading position changed: the shelf is written kSaveDelayMs after the last such
    // change, so paging through a book costs one write.
    void readingPositionChanged();

Q_SIGNALS:
    void changed();
    // Something about the stored shelf the user must know, as a short sentence.
    void noticeRaised(const QString& message);

private:
    void _sortBooks();

    std::unique_ptr<BookRepository> _repository;
    QList<BookPtr> _books;
    SortOption _sortOption = SortOption::fileName;
    SortDirection _sortDirection = SortDirection::ascending;
    QTimer _saveTimer;
    bool _loaded = false;
    bool _saveFailureShown = false;
};
