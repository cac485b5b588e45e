#include "ui/home/vm/dashboard_view_model.h"

#include "utils/logger.h"

#include <QFileInfo>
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
    if (da && db)
        return QString::compare(a, b, Qt::CaseSensitive);
    if (da)
        return -1;
    if (db)
        return 1;
    const int folded = QString::compare(a.toLower(), b.toLower(), Qt::CaseSensitive);
    return folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive);
}

// The file's length now; a missing or unreadable file ranks after every readable one.
qint64 currentLength(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() ? info.size() : std::numeric_limits<qint64>::max();
}

} // namespace

DashboardViewModel::DashboardViewModel(std::unique_ptr<BookRepository> repository, QObject* parent)
    : QObject(parent)
    , _repository(std::move(repository)) {}

void DashboardViewModel::loadBooks() {
    _repository->loadBooks();
    _books = _repository->books();
    _sortBooks();
    Q_EMIT changed();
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
}

bool DashboardViewModel::addBook(const BookPtr& book) {
    if (isBookExists(book->path))
        return false;
    _books << book;
    _sortBooks();
    Q_EMIT changed();
    saveShelf();
    return true;
}

bool DashboardViewModel::isBookExists(const QString& path) const {
    return std::any_of(_books.begin(), _books.end(),
                       [&](const BookPtr& b) { return b->path == path; });
}

void DashboardViewModel::saveShelf() {
    _repository->saveBooks(_books);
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
        const qint64 la = lengths.value(a->path), lb = lengths.value(b->path);
        return sign > 0 ? la < lb : lb < la;
    });
}
