#pragma once

#include "domain/models/archive.h"
#include "domain/models/book.h"

#include <stdexcept>

// The file system failed (the folder cannot be read, the file cannot be opened) or the book has
// no usable content digest. Unlike unreadable file content, this leaves a document without an
// archive, so nothing is ever written over a file we could not look at.
class ArchiveStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Finds, reads and writes the annotation archive of a book: documents directory / "Lekto" /
// "notes" / md5 + ".json". Stateless and safe to use from any thread. Reading never creates a file
// or folder.
class ArchiveRepository {
public:
    // What setAsideUnreadable() found.
    struct SetAside {
        std::optional<QString> failure; // why the file could not be looked at or moved
        QString path;                   // where an unreadable file went; empty when none did
        QString reason;                 // why it could not be read as an archive
    };

    // Archives are read whole into memory; anything bigger is refused as a file-system failure
    // (a hand-drawn archive of 100 000 pages is a few tens of megabytes).
    static constexpr qint64 kMaxArchiveBytes = qint64(512) << 20;

    // The archive file of a book's content. Only a lower-case hexadecimal MD5 digest is accepted,
    // so a stored digest can never point the path outside the notes folder.
    static QString archivePath(const QString& md5);

    // The book's archive, or a fresh one when the file is missing, empty or unreadable (logged as
    // "Error parsing archive file: ..."). Throws ArchiveStoreError on file-system failures, and
    // for anything that is not a regular file (a named pipe, a device) or is too big.
    Archive loadArchive(const Book& book) const;

    // The archive held by archive file text, or nothing (with the reason in *error) when the text
    // is not an archive.
    static std::optional<Archive> decode(const QByteArray& text, QString* error = nullptr);

    // Writes an archive's text (Archive::toText) to its file through CarefulFile, making its
    // folders first. Returns nothing on success, or the reason the file was left as it was.
    static std::optional<QString> saveArchive(const QString& path, const QByteArray& text);
    // Renames a file at `path` that exists but does not hold a readable archive to
    // "<name>.unreadable-<yyyyMMddHHmmss>" (with "-2", "-3", ... when that is taken), so that no
    // save writes over what could not be read. A missing or empty file stays as it is.
    static SetAside setAsideUnreadable(const QString& path);
};
