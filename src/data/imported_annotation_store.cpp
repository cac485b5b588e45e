/*
 * Turns a set of annotation keys into a versioned JSON record and back. One BookRecordFile
 * constant supplies the path, the envelope and the file access, so the code here adds just the
 * "keys" array and its checks. save() writes what encode() makes, and load() hands what it reads
 * to decode().
 */
#include "data/imported_annotation_store.h"

#include "data/book_record_file.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

const BookRecordFile kFile{QStringLiteral("imported"), QStringLiteral("lekto-imported-annotations"),
                           1, ImportedAnnotationStore::kMaxBytes};

} // namespace

QString ImportedAnnotationStore::path(const QString& md5) {
    return kFile.path(md5);
}

QByteArray ImportedAnnotationStore::encode(const QString& md5, const QSet<QString>& keys) {
    // Sorted, so that the same keys always make the same file.
    QStringList sorted(keys.cbegin(), keys.cend());
    std::sort(sorted.begin(), sorted.end());
    return kFile.encode(md5, {{QStringLiteral("keys"), QJsonArray::fromStringList(sorted)}});
}

std::optional<QSet<QString>> ImportedAnnotationStore::decode(const QByteArray& bytes,
                                                             const QString& md5) {
    const std::optional<QJsonObject> root = kFile.decode(bytes, md5);
    // No valid envelope and no "keys" field both give a value that is not an array, so one test
    // rejects either.
    const QJsonValue list = root ? root->value(QStringLiteral("keys")) : QJsonValue();
    if (!list.isArray())
        return std::nullopt;
    QSet<QString> keys;
    for (const QJsonValue& key : list.toArray()) {
        // One bad entry rejects the whole record: load() then gives an empty set, not part of one.
        if (!key.isString() || key.toString().isEmpty())
            return std::nullopt;
        keys.insert(key.toString());
    }
    return keys;
}

QSet<QString> ImportedAnnotationStore::load(const QString& md5) {
    const std::optional<QByteArray> bytes = kFile.read(md5);
    return bytes ? decode(*bytes, md5).value_or(QSet<QString>()) : QSet<QString>();
}

std::optional<QString> ImportedAnnotationStore::save(const QString& md5,
                                                     const QSet<QString>& keys) {
    return kFile.write(md5, encode(md5, keys));
}
