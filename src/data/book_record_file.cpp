/*
 * Maps a book's digest to a JSON file beside its archive, and stamps and checks the identity
 * fields inside it. Bytes from encode() suit write(), and those from read() go unchecked until
 * decode() accepts them.
 */
#include "data/book_record_file.h"

#include "data/repositories/archive_repository.h"
#include "utils/careful_file.h"
#include "utils/file_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

QString BookRecordFile::path(const QString& md5) const {
    const QFileInfo archive(ArchiveRepository::archivePath(md5));
    return archive.dir().filePath(folder + QLatin1Char('/') + md5 + QStringLiteral(".json"));
}

QByteArray BookRecordFile::encode(const QString& md5, QJsonObject fields) const {
    // Inserted last, so these three replace any same-named entries the caller put in fields.
    fields.insert(QStringLiteral("kind"), kind);
    fields.insert(QStringLiteral("version"), version);
    fields.insert(QStringLiteral("md5"), md5);
    return QJsonDocument(fields).toJson(QJsonDocument::Compact);
}

std::optional<QJsonObject> BookRecordFile::decode(const QByteArray& bytes,
                                                  const QString& md5) const {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    // A field that is missing or of another type reads as 0 or an empty string, which fails
    // against a non-zero version or a non-empty kind.
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        root.value(QStringLiteral("kind")).toString() != kind ||
        root.value(QStringLiteral("version")).toInt() != version ||
        root.value(QStringLiteral("md5")).toString() != md5)
        return std::nullopt;
    return root;
}

std::optional<QByteArray> BookRecordFile::read(const QString& md5) const {
    QFile file;
    const QString at = path(md5);
    if (!QFileInfo::exists(at) || !FileUtils::openRegularFile(file, at) || file.size() > maxBytes)
        return std::nullopt;
    return file.readAll();
}

std::optional<QString> BookRecordFile::write(const QString& md5, const QByteArray& bytes) const {
    const QString at = path(md5);
    // A value here is the reason for failure, so the write is tried only once the folder is there.
    if (std::optional<QString> failure = CarefulFile::makeFolderFor(at))
        return failure;
    return CarefulFile::write(at, bytes);
}
