#pragma once

#include "utils/date_time.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

using ordered_json = nlohmann::ordered_json;

// Raised by Book::fromJson when a stored object is missing a required key or has a value of the
// wrong JSON type.
class BookFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One PDF file on the bookshelf. Mutable and shared by reference (BookPtr) between the shelf and
// an open reader, so a page change in the reader shows on the shelf at once.
struct Book {
    QString md5;   // lower-case hex MD5 of the whole file; names the annotation archive and cover
    QString name;  // display name and reader tab label
    QString path;  // absolute path; identifies the book on the shelf
    QString image; // reserved; always written empty
    int lastReadPage = 0; // 1-based; 0 when never opened
    DateTime lastReadTime = DateTime::now();
    DateTime addedTime = DateTime::now();
    QString author;
    QString description;
    int totalPages = 0;
    double readProgress = 0.0;
    QStringList tags;
    QString fileSize;   // bytes as decimal digits, or empty
    QString fileFormat; // "PDF" for dropped files, otherwise empty

    static Book fromJson(const ordered_json& json);
    ordered_json toJson() const;
};

using BookPtr = std::shared_ptr<Book>;
