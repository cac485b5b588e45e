#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// The file's own annotations a book's archive took in by an import (their renderer keys, see
// pdfannotations::StoredAnnotation::key), kept beside its notes so that the page goes on drawing
// them no more once their marks are edited or erased: <notes folder>/imported/<md5>.json,
// versioned JSON. Stateless; any thread; blocking (call it from a worker).
class ImportedAnnotationStore {
public:
    // A key is an /NM or an object number: anything bigger is not one of ours.
    static constexpr qint64 kMaxBytes = qint64(16) << 20;

    // Throws ArchiveStoreError for a digest that is not one (see ArchiveRepository::archivePath).
    static QString path(const QString& md5);

    // The book's keys; none when there is no record or it is not one of this book's (damaged,
    // foreign, from another version).
    static QSet<QString> load(const QString& md5);
    // Writes the keys through CarefulFile, making the folder first. Returns nothing on success,
    // or why the file was left as it was.
    static std::optional<QString> save(const QString& md5, const QSet<QString>& keys);

    static QByteArray encode(const QString& md5, const QSet<QString>& keys);
    static std::optional<QSet<QString>> decode(const QByteArray& bytes, const QString& md5);
};
