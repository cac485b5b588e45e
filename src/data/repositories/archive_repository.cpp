/*
 * Maps a book's content digest to a JSON file under the documents folder and moves archives
 * between that file and memory. Loading goes from the digest to a path, then through a guarded
 * open and a size check to decode(), which turns parser exceptions into an empty result. Failures
 * split in two: file-system trouble throws, while text that does not parse is logged and replaced
 * by a fresh archive. Saving does not look at what it replaces, so setAsideUnreadable() has to run
 * before the first save over a file that did not parse.
 */
#include "data/repositories/archive_repository.h"

#include "utils/careful_file.h"
#include "utils/file_utils.h"
#include "utils/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

namespace {

// Traces of archive reads (off unless QT_LOGGING_RULES asks for lekto.archive.debug).
Q_LOGGING_CATEGORY(lcArchive, "lekto.archive", QtWarningMsg)

} // namespace

// An upper-case digest throws instead of being lowered, so one book cannot end up with two file
// names. The path is only put together here; saveArchive() makes the folders.
QString ArchiveRepository::archivePath(const QString& md5) {
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    if (!digest.match(md5).hasMatch())
        throw ArchiveStoreError("not a content digest: " + md5.left(64).toStdString());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        throw ArchiveStoreError("no documents directory");
    return QDir(documents).filePath(QStringLiteral("Lekto/notes/") + md5 + QStringLiteral(".json"));
}

Archive ArchiveRepository::loadArchive(const Book& book) const {
    const QString path = archivePath(book.md5);
    logger().debug(QStringLiteral("loadArchive: ") + path);
    if (!QFileInfo::exists(path))
        return Archive::create();
    // Only a regular file, opened without blocking: a named pipe here must not hang the reader.
    QFile file;
    QString why;
    if (!FileUtils::openRegularFile(file, path, &why))
        throw ArchiveStoreError("cannot read " + path.toStdString() + ": " + why.toStdString());
    // Checked before readAll(), so an oversized file is refused without being taken into memory.
    if (file.size() > kMaxArchiveBytes)
        throw ArchiveStoreError("cannot read " + path.toStdString() + ": larger than " +
                                std::to_string(kMaxArchiveBytes) + " bytes");
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ArchiveStoreError("cannot read " + path.toStdString() + ": " +
                                file.errorString().toStdString());
    // A zero-length file counts as a new archive, not as a parse error, and nothing is logged.
    if (text.isEmpty())
        return Archive::create();
    QString error;
    std::optional<Archive> archive = decode(text, &error);
    if (!archive) {
        logger().error(QStringLiteral("Error parsing archive file: ") + error);
        return Archive::create();
    }
    qCDebug(lcArchive).noquote() << "archive:" << archive->markers.size() << "pages with markers,"
                                 << archive->strokes.size() << "pages with strokes";
    return std::move(*archive);
}

std::optional<Archive> ArchiveRepository::decode(const QByteArray& text, QString* error) {
    try {
        return Archive::fromText(text);
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<QString> ArchiveRepository::saveArchive(const QString& path, const QByteArray& text) {
    if (auto failed = CarefulFile::makeFolderFor(path))
        return failed;
    return CarefulFile::write(path, text);
}

ArchiveRepository::SetAside ArchiveRepository::setAsideUnreadable(const QString& path) {
    SetAside result;
    QFile existing(path);
    if (!existing.exists())
        return result;
    if (!existing.open(QIODevice::ReadOnly)) {
        result.failure = existing.errorString();
        return result;
    }
    const QByteArray text = existing.readAll();
    existing.close();
    // decode() writes the reason only when it fails, so a readable file leaves every field of the
    // result empty.
    if (text.isEmpty() || decode(text, &result.reason))
        return result;
    const QString stamped = path + QStringLiteral(".unreadable-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString aside = stamped;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = stamped + '-' + QString::number(n);
    // rename() returns non-zero on failure, and errno has to be read before another call can
    // change it. In that case `failure` and `reason` are both set and `path` stays empty.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()))
        result.failure = CarefulFile::reason(errno);
    else
        result.path = aside;
    return result;
}
