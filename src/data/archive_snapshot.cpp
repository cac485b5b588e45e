/*
 * Records a file's bytes, size, time and SHA-256 digest so that ArchiveSync can later tell a
 * changed file from its base. read() returns early for a file that is missing, cannot be opened or
 * is too big, which leaves text and digest empty.
 */
#include "data/archive_snapshot.h"

#include "data/repositories/archive_repository.h"
#include "utils/file_utils.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

ArchiveSnapshot ArchiveSnapshot::read(const QString& path) {
    ArchiveSnapshot snapshot;
    const QFileInfo info(path);
    if (!info.exists())
        return snapshot;
    snapshot.exists = true;
    snapshot.size = info.size();
    // Taken before the read, so a write that lands in between leaves an older time here and
    // statUnchanged() reports a change.
    snapshot.modified = info.lastModified();
    QFile file;
    if (!FileUtils::openRegularFile(file, path) ||
        file.size() > ArchiveRepository::kMaxArchiveBytes) {
        snapshot.unreadable = true;
        return snapshot;
    }
    snapshot.text = file.readAll();
    snapshot.unreadable = file.error() != QFileDevice::NoError;
    // The size of what was read: the file may have grown between the look and the read.
    snapshot.size = snapshot.text.size();
    snapshot.digest = QCryptographicHash::hash(snapshot.text, QCryptographicHash::Sha256);
    return snapshot;
}

bool ArchiveSnapshot::statUnchanged(const QString& path) const {
    const QFileInfo info(path);
    if (!info.exists())
        return !exists;
    return exists && info.size() == size && info.lastModified() == modified;
}
