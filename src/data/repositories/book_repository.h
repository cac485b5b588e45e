#pragma once

#include "domain/models/book.h"

#include <QList>
#include <QString>

// Keeps the bookshelf in the preferences store as one compact JSON array under one key.
// Used from the UI thread; reading and writing one small text is fast enough not to leave it.
class BookRepository {
public:
    explicit BookRepository(QString storageKey);

    // Reads and decodes the stored shelf into books(). Any failure (not JSON, not an array, a bad
    // element) abandons the whole load: books() keeps its previous content. Returns whether a
    // shelf was read.
    bool loadBooks();
    // Replaces the stored shelf with `list`. A stored shelf that could not be read is first copied
    // aside under "<key>.unreadable" so that the user's data is never silently lost.
    void saveBooks(const QList<BookPtr>& list);

    const QList<BookPtr>& books() const { return _books; }
    const QString& storageKey() const { return _storageKey; }

    // Decodes one stored shelf text; throws on any failure.
    static QList<BookPtr> decode(const QString& text);
    static QString encode(const QList<BookPtr>& list);

private:
    void _preserveUnreadable(const QString& text);

    QString _storageKey;
    QList<BookPtr> _books;
};
