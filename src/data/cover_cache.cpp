/*
 * Keeps PNG files named by digest in one directory and uses each file's modification time as its
 * last-use mark. put() writes the file, get() refreshes the time, and prune() orders and expires
 * by it, so the class holds no index and no state but the directory path.
 */
#include "data/cover_cache.h"

#include "utils/careful_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

CoverCache::CoverCache(QString directory)
    : _directory(std::move(directory)) {}

QString CoverCache::defaultDirectory() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("covers"));
}

std::optional<QString> CoverCache::_fileFor(const QString& md5) const {
    // Keys are digests; anything else could name a file outside the cache.
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    if (!digest.match(md5).hasMatch())
        return std::nullopt;
    return QDir(_directory).filePath(md5 + QStringLiteral(".png"));
}

std::optional<QString> CoverCache::get(const QString& md5) const {
    const auto path = _fileFor(md5);
    if (!path || !QFileInfo::exists(*path))
        return std::nullopt;
    // A hit marks the entry as used, for the expiry policy (the file must be open for that).
    QFile file(*path);
    // Append opens for writing without truncating the PNG, and ExistingOnly keeps a file removed
    // since the check from coming back empty.
    if (file.open(QIODevice::Append | QIODevice::ExistingOnly))
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return path;
}

bool CoverCache::put(const QString& md5, const QByteArray& png) const {
    const auto path = _fileFor(md5);
    // The write returns a reason on failure, so an empty result is success.
    return path && !CarefulFile::write(*path, png);
}

void CoverCache::remove(const QString& md5) const {
    if (const auto path = _fileFor(md5))
        QFile::remove(*path);
}

void CoverCache::prune() const {
    QFileInfoList entries = QDir(_directory)
                                .entryInfoList({QStringLiteral("*.png")}, QDir::Files,
                                               QDir::Time); // newest first
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-kMaxAgeDays);
    // The list is newest first, so with 1002 entries those at 1000 and 1001 go whatever their age.
    for (int i = 0; i < entries.size(); ++i)
        if (i >= kMaxEntries || entries[i].lastModified() < oldest)
            QFile::remove(entries[i].filePath());
}
