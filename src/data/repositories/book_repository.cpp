/*
 * Turns the list of books into one JSON text in the preferences and back. Loading and saving both
 * start from the raw stored text and try to decode it; when that fails, the text is kept under a
 * second key chosen by _unreadableKeyFor(). Each operation gathers its changes in one map and
 * writes them with a single call, so the copy and the change that goes with it travel together.
 * Loading replaces the list in memory only on success, and saving leaves that list alone.
 */
#include "data/repositories/book_repository.h"

#include "utils/logger.h"
#include "utils/preferences.h"

#include <QDateTime>

BookRepository::BookRepository(QString storageKey)
    : _storageKey(std::move(storageKey)) {}

// The list is built locally, so an exception from the parser or from one bad element leaves the
// caller with no partial shelf.
QList<BookPtr> BookRepository::decode(const QString& text) {
    const ordered_json json = ordered_json::parse(text.toStdString());
    if (!json.is_array())
        throw BookFormatError("bookshelf: expected an array");
    QList<BookPtr> books;
    books.reserve(qsizetype(json.size()));
    for (const ordered_json& element : json)
        books << std::make_shared<Book>(Book::fromJson(element));
    return books;
}

QString BookRepository::encode(const QList<BookPtr>& list) {
    ordered_json json = ordered_json::array();
    for (const BookPtr& book : list)
        json.push_back(book->toJson());
    return QString::fromStdString(json.dump());
}

std::optional<QString> BookRepository::_storedText() const {
    const QVariant stored = openPreferences()->value(_storageKey);
    if (!stored.isValid())
        return std::nullopt;
    if (stored.typeId() == QMetaType::QString)
        return stored.toString();
    // JSON written into the file by hand, without quotes, comes back from QSettings as a list
    // split at its commas and stripped of its quotes: the file's own text is the value.
    return rawPreferenceText(_storageKey).value_or(stored.toString());
}

// Looks through the copies kept so far before choosing a name, so loading the same broken text
// again finds its earlier copy instead of adding another.
QString BookRepository::_unreadableKeyFor(const QString& text) const {
    const auto prefs = openPreferences();
    const QString base = _storageKey + QStringLiteral(".unreadable");
    QStringList taken;
    for (const QString& key : prefs->allKeys()) {
        // The dot matters: with the storage key "shelf", "shelf.unreadable.20240101120000" counts
        // as a copy, but "shelf.unreadableOther" does not.
        if (key != base && !key.startsWith(base + '.'))
            continue;
        if (prefs->value(key).toString() == text)
            return key; // kept already
        taken << key;
    }
    if (!taken.contains(base))
        return base;
    const QString stamped =
        base + '.' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString key = stamped;
    for (int n = 2; taken.contains(key); ++n)
        key = stamped + '-' + QString::number(n);
    return key;
}

BookRepository::LoadResult BookRepository::loadBooks() {
    _unreadableCopy.reset();
    const std::optional<QString> text = _storedText();
    if (!text)
        return LoadResult::nothingStored;
    // A value QSettings did not read as one text is stored back as one, unchanged, before any
    // other write of the file turns its list into something else.
    QVariantMap changes;
    if (openPreferences()->value(_storageKey).typeId() != QMetaType::QString)
        changes.insert(_storageKey, *text);
    LoadResult result = LoadResult::loaded;
    try {
        // decode() finishes before the assignment starts, so a throw leaves the previous _books in
        // place.
        _books = decode(*text);
    } catch (const std::exception& e) {
        result = LoadResult::unreadable;
        const QString key = _unreadableKeyFor(*text);
        // The key may be one that already holds this very text; then there is nothing to copy.
        if (openPreferences()->value(key).toString() != *text)
            changes.insert(key, *text);
        logger().warning(QStringLiteral("The stored bookshelf could not be read; its text is kept "
                                        "under \"") +
                             key + QStringLiteral("\"."),
                         QString::fromUtf8(e.what()));
        _unreadableCopy = key;
    }
    // writePreferences() returns a reason on failure, so a true value here means the write failed.
    if (!changes.isEmpty() && writePreferences(changes) && result == LoadResult::unreadable)
        _unreadableCopy.reset(); // the text is still only where it was
    return result;
}

std::optional<QString> BookRepository::saveBooks(const QList<BookPtr>& list) {
    QVariantMap changes{{_storageKey, encode(list)}};
    // The stored text is decoded only to learn whether it is readable; the resulting books are
    // dropped.
    if (const std::optional<QString> stored = _storedText()) {
        try {
            decode(*stored);
        } catch (const std::exception&) {
            // Goes into the same map as the new shelf, so the old text is not replaced by a write
            // that leaves its copy out.
            changes.insert(_unreadableKeyFor(*stored), *stored);
        }
    }
    const std::optional<QString> failed = writePreferences(changes);
    if (failed)
        logger().error(QStringLiteral("Saving the bookshelf failed; the stored one is unchanged."),
                       *failed);
    return failed;
}
