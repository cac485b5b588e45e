#include "data/repositories/book_repository.h"

#include "utils/logger.h"
#include "utils/preferences.h"

#include <QDateTime>

BookRepository::BookRepository(QString storageKey)
    : _storageKey(std::move(storageKey)) {}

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

bool BookRepository::loadBooks() {
    const auto prefs = openPreferences();
    const QVariant stored = prefs->value(_storageKey);
    if (!stored.isValid())
        return false;
    try {
        _books = decode(stored.toString());
        return true;
    } catch (const std::exception& e) {
        logger().warning(QStringLiteral("The stored bookshelf could not be read; it is kept "
                                        "and will be set aside before the next save."),
                         QString::fromUtf8(e.what()));
        return false;
    }
}

void BookRepository::saveBooks(const QList<BookPtr>& list) {
    const auto prefs = openPreferences();
    const QVariant stored = prefs->value(_storageKey);
    if (stored.isValid()) {
        try {
            decode(stored.toString());
        } catch (const std::exception&) {
            _preserveUnreadable(stored.toString());
        }
    }
    prefs->setValue(_storageKey, encode(list));
    prefs->sync();
    if (prefs->status() != QSettings::NoError)
        logger().error(QStringLiteral("Saving the bookshelf failed: ") + prefs->fileName());
}

void BookRepository::_preserveUnreadable(const QString& text) {
    const auto prefs = openPreferences();
    QString key = _storageKey + QStringLiteral(".unreadable");
    if (prefs->contains(key)) {
        const QString stamped =
            key + '.' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        key = stamped;
        for (int n = 2; prefs->contains(key); ++n)
            key = stamped + '-' + QString::number(n);
    }
    prefs->setValue(key, text);
    prefs->sync();
    logger().warning(QStringLiteral("The stored bookshelf could not be read and is about to be "
                                    "replaced; its text was kept under \"") +
                     key + QStringLiteral("\"."));
}
