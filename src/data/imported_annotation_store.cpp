#include "data/imported_annotation_store.h"

#include "data/repositories/archive_repository.h"
#include "utils/careful_file.h"
#include "utils/file_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kKind = QStringLiteral("lekto-imported-annotations");
constexpr int kVersion = 1;

} // namespace

QString ImportedAnnotationStore::path(const QString& md5) {
    const QFileInfo archive(ArchiveRepository::archivePath(md5));
    return archive.dir().filePath(QStringLiteral("imported/") + md5 + QStringLiteral(".json"));
}

QByteArray ImportedAnnotationStore::encode(const QString& md5, const QSet<QString>& keys) {
    // Sorted, so that the same keys always make the same file.
    QStringList sorted(keys.cbegin(), keys.cend());
    std::sort(sorted.begin(), sorted.end());
    const QJsonObject root{{QStringLiteral("kind"), kKind},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("md5"), md5},
                           {QStringLiteral("keys"), QJsonArray::fromStringList(sorted)}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<QSet<QString>> ImportedAnnotationStore::decode(const QByteArray& bytes,
                                                             const QString& md5) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    const QJsonValue list = root.value(QStringLiteral("keys"));
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        root.value(QStringLiteral("kind")).toString() != kKind ||
        root.value(QStringLiteral("version")).toInt() != kVersion ||
        root.value(QStringLiteral("md5")).toString() != md5 || !list.isArray())
        return std::nullopt;
    QSet<QString> keys;
    for (const QJsonValue& key : list.toArray()) {
        if (!key.isString() || key.toString().isEmpty())
            return std::nullopt;
        keys.insert(key.toString());
    }
    return keys;
}

QSet<QString> ImportedAnnotationStore::load(const QString& md5) {
    QFile file;
    const QString at = path(md5);
    if (!QFileInfo::exists(at) || !FileUtils::openRegularFile(file, at) || file.size() > kMaxBytes)
        return {};
    return decode(file.readAll(), md5).value_or(QSet<QString>());
}

std::optional<QString> ImportedAnnotationStore::save(const QString& md5,
                                                     const QSet<QString>& keys) {
    const QString at = path(md5);
    if (std::optional<QString> failure = CarefulFile::makeFolderFor(at))
        return failure;
    return CarefulFile::write(at, encode(md5, keys));
}
