#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What an archive file held when it was last looked at: enough to tell later whether anyone
// else wrote it since (size, modification time, digest) and to merge against its content.
// Blocking (it reads the file); any thread.
struct ArchiveSnapshot {
    bool exists = false;
    // The file is there but could not be read (not a regular file, a read error, too big).
    bool unreadable = false;
    qint64 size = 0;
    QDateTime modified;
    QByteArray digest;
    QByteArray text;

    static ArchiveSnapshot read(const QString& path);
    // Whether the file still has the size and time it had: a look without reading, for the
    // folder watcher, which hears of every archive in the folder. A save compares digests too,
    // since a coarse clock (a network share) can hide a quick rewrite of the same size.
    bool statUnchanged(const QString& path) const;
    // Same content: a file rewritten with the very same bytes counts as unchanged.
    bool sameContentAs(const ArchiveSnapshot& other) const {
        return exists == other.exists && size == other.size && digest == other.digest;
    }
};
