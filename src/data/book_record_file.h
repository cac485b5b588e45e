#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// A small record about one book that lives beside its notes, in a folder of its own:
// <notes folder>/<folder>/<md5>.json, a JSON object that names its kind, version and book, so
// that a damaged, foreign or older file is known as such and left unread. What a record holds
// is its store's business; this keeps the file. Stateless; any thread; blocking.
struct BookRecordFile {
    QString folder;
    QString kind;
    int version = 1;
    qint64 maxBytes = 0; // a bigger file is not one of ours

    // Throws ArchiveStoreError for a digest that is not one (see ArchiveRepository::archivePath).
    QString path(const QString& md5) const;
    // `fields` with the record's kind, version and book added.
    QByteArray encode(const QString& md5, QJsonObject fields) const;
    // The record's fields, or nothing when the bytes are not this kind's record of this book at
    // this version.
    std::optional<QJsonObject> decode(const QByteArray& bytes, const QString& md5) const;
    // The stored bytes; nothing when there is no such regular file or it is too big.
    std::optional<QByteArray> read(const QString& md5) const;
    // Through CarefulFile, making the folder first. Nothing on success, or why the file was left
    // as it was.
    std::optional<QString> write(const QString& md5, const QByteArray& bytes) const;
};
