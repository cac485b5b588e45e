#pragma once

#include "domain/models/book.h"

#include <QList>
#include <QString>

#include <optional>

// Keeps the bookshelf in the preferences store as one compact JSON array under one key.
// Used from the UI thread; reading and writing one small text is fast enough not to leave it.
class BookRepository {
public:
    enum class LoadResult { nothingStored, loaded, unreadable };

    explicit BookRepository(QString storageKey);

    // Reads and decodes the stored shelf into books(). Any failure (not JSON, not an array, a bad
    // element) abandons the whole load: books() keeps its previous content, and the stored text
    // is copied aside at once, exactly as it stands in the file (see unreadableCopy()).
    LoadResult loadBooks();
    // Replaces the stored shelf with `list`, all or nothing: on failure the file on disk is left
    // as it was and the reason is returned. A stored value that could not be read is copied aside
    // in the same write, so it is never lost.
    std::optional<QString> saveBooks(const QList<BookPtr>& list);

    const QList<BookPtr>& books() const { return _books; }
    const QString& storageKey() const { return _storageKey; }
    // After a load found the shelf unreadable: the key its text was copied to, or nothing when
    // the copy could not be written (the text then stays where it was, in the preferences file).
    const std::optional<QString>& unreadableCopy() const { return _unreadableCopy; }

    // Decodes one stored shelf text; throws on any failure.
    static QList<BookPtr> decode(const QString& text);
    static QString encode(const QList<BookPtr>& list);

private:
    // The stored shelf as text; nothing when nothing is stored.
    std::optional<QString> _storedText() const;
    // The key under which an unreadable `text` is (or is to be) kept: "<key>.unreadable", or a
    // dated variant when that one already holds something else.
    QString _unreadableKeyFor(const QString& text) const;

    QString _storageKey;
    QList<BookPtr> _books;
    std::optional<QString> _unreadableCopy;
};
