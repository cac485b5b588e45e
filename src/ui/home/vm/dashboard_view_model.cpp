/*
 * Keeps the book list in display order and writes it through the repository when it changes.
 * loadBooks fills the list and lifts the guard that makes saveShelf skip writing, so it has to run
 * before a change can reach storage. Adding, removing and choosing a sort each change the list
 * first, then emit changed, then store, so listeners read the new state. Reading positions take a
 * slower path: they restart a timer whose timeout calls saveShelf.
 */
#include "ui/home/vm/dashboard_view_model.h"

#include "utils/logger.h"
#include "utils/native_path.h"
#include "utils/preferences.h"
#include "utils/startup_trace.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

bool startsWithDigit(const QString& s) {
    return !s.isEmpty() && s[0] >= '0' && s[0] <= '9';
}

// Three-way comparison of two names: digits first (compared as they are), then the rest
// case-insensitively, with exact code-unit order breaking ties between case variants.
int compareNames(const QString& a, const QString& b) {
    const bool da = startsWithDigit(a), db = startsWithDigit(b);
    // Digits are compared as text, not as numbers: "10.pdf" comes before "9.pdf" because "1" sorts
    // before "9".
    if (da && db)
        return QString::compare(a, b, Qt::CaseSensitive);
    if (da)
        return -1;
    if (db)
        return 1;
    // "abc" and "ABC" tie here, and the next line puts "ABC" first, since "A" has the lower code.
    // Without that tie-break their order would depend on where they stood before.
    const int folded = QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive);
    return folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive);
}

// The file's length now; a missing or unreadable file ranks after every readable one.
qint64 currentLength(const QString& path) {
    const NativePath::Info info = NativePath::info(path);
    return info.isFile && info.readable ? info.size : std::numeric_limits<qint64>::max();
}

} // namespace

DashboardViewModel::DashboardViewModel(std::unique_ptr<BookRepository> repository, QObject* parent)
    : QObject(parent)
    , _repository(std::move(repository)) {
    // Just the values that differ from the member defaults (file name, ascending) are looked for,
    // so a missing or unknown setting leaves the default in place.
    const auto prefs = openPreferences();
    if (prefs->value(QStringLiteral("sortOption")).toString() ==
        sortOptionKey(SortOption::fileSize))
        _sortOption = SortOption::fileSize;
    if (!prefs->value(QStringLiteral("sortAscending"), true).toBool())
        _sortDirection = SortDirection::descending;
    _saveTimer.setSingleShot(true);
    _saveTimer.setInterval(kSaveDelayMs);
    connect(&_saveTimer, &QTimer::timeout, this, &DashboardViewModel::saveShelf);
}

BookPtr DashboardViewModel::lastReadBook() const {
    BookPtr last;
    for (const BookPtr& book : _books) {
        // The strict comparison keeps the earlier book in display order when two have the same
        // time.
        if (book->lastReadPage > 0 && (!last || last->lastReadTime.microsecondsSinceEpoch() <
                                                    book->lastReadTime.microsecondsSinceEpoch()))
            last = book;
    }
    return last;
}

void DashboardViewModel::loadBooks() {
    const BookRepository::LoadResult result = _repository->loadBooks();
    _loaded = true;
    // The books are taken over whatever the result was; an unreadable shelf is reported at the
    // end, after listeners have been told of the list.
    _books = _repository->books();
    for (const BookPtr& book : std::as_const(_books)) {
        // The file is looked up for each book, but a size already stored is kept even if the file
        // has since changed. Sorting by size does not use this text; it asks for the lengths
        // again.
        const NativePath::Info file = NativePath::info(book->path);
        if (book->fileSize.isEmpty() && file.isFile)
            book->fileSize = QString::number(file.size);
    }
    _sortBooks();
    StartupTrace::mark("shelf read");
    logger().info(QStringLiteral("Bookshelf loaded: ") + QString::number(_books.size()) +
                  QStringLiteral(" books"));
    Q_EMIT changed();
    if (result == BookRepository::LoadResult::unreadable) {
        const std::optional<QString>& copy = _repository->unreadableCopy();
        Q_EMIT noticeRaised(
            copy ? tr("书架数据无法读取，原内容已保存为 %1").arg(*copy)
                 : tr("书架数据无法读取，原内容仍在 %1").arg(openPreferences()->fileName()));
    }
}

void DashboardViewModel::setSortOption(SortOption option) {
    if (option == _sortOption) {
        _sortDirection = _sortDirection == SortDirection::ascending ? SortDirection::descending
                                                                    : SortDirection::ascending;
    } else {
        _sortOption = option;
        _sortDirection = SortDirection::ascending;
    }
    _sortBooks();
    Q_EMIT changed();
    writePreferences(
        {{QStringLiteral("sortOption"), sortOptionKey(_sortOption)},
         {QStringLiteral("sortAscending"), _sortDirection == SortDirection::ascending}});
}

bool DashboardViewModel::addBook(const BookPtr& book) {
    if (isBookExists(book->path))
        return false;
    _books << book;
    // Sorted before the signal, so that listeners find the new book in its final place. Removal
    // needs no sort, as the remaining books keep their order.
    _sortBooks();
    Q_EMIT changed();
    saveShelf();
    return true;
}

bool DashboardViewModel::removeBook(const BookPtr& book) {
    if (!_books.removeOne(book))
        return false;
    Q_EMIT changed();
    saveShelf();
    return true;
}

BookPtr DashboardViewModel::bookAt(const QString& path) const {
    // Paths are compared exactly, so two spellings of one file's path count as two books.
    const auto found = std::find_if(_books.begin(), _books.end(),
                                    [&](const BookPtr& b) { return b->path == path; });
    return found == _books.end() ? nullptr : *found;
}

bool DashboardViewModel::saveShelf() {
    // This write includes any reading position still waiting for the timer, so a pending one would
    // only repeat it.
    _saveTimer.stop();
    // Before the first load the list is empty, not the user's shelf: writing it would erase it.
    if (!_loaded)
        return true;
    const std::optional<QString> failed = _repository->saveBooks(_books);
    if (failed && !_saveFailureShown)
        Q_EMIT noticeRaised(tr("无法保存书架：%1").arg(*failed));
    // A success clears the flag: three failures in a row raise one notice, and a failure after a
    // later success raises another.
    _saveFailureShown = failed.has_value();
    return !failed;
}

void DashboardViewModel::readingPositionChanged() {
    // Starting a running timer begins its wait anew: changes at 0 s and 2 s lead to one write at 5
    // s.
    _saveTimer.start();
}

void DashboardViewModel::updateCurrentBook() {
    saveShelf();
    QStringList lines;
    for (const BookPtr& b : std::as_const(_books))
        lines << b->name + QStringLiteral(": ") + QString::number(b->lastReadPage);
    logger().info(QStringLiteral("Bookshelf saved\n") + lines.join('\n'));
}

void DashboardViewModel::_sortBooks() {
    const int sign = _sortDirection == SortDirection::ascending ? 1 : -1;
    if (_sortOption == SortOption::fileName) {
        // Descending order flips the sign of the comparison instead of reversing the list, so
        // books that compare equal keep their previous relative order in both directions.
        std::stable_sort(_books.begin(), _books.end(), [&](const BookPtr& a, const BookPtr& b) {
            return sign * compareNames(a->name, b->name) < 0;
        });
        return;
    }
    // Lengths are read once per sort, so a file that changes meanwhile cannot break the order.
    QHash<QString, qint64> lengths;
    for (const BookPtr& b : std::as_const(_books))
        lengths.insert(b->path, currentLength(b->path));
    std::stable_sort(_books.begin(), _books.end(), [&](const BookPtr& a, const BookPtr& b) {
        // Missing files carry the largest possible length: they end up last when ascending and
        // first when descending.
        const qint64 la = lengths.value(a->path), lb = lengths.value(b->path);
        return sign > 0 ? la < lb : lb < la;
    });
}
