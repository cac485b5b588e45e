#pragma once

#include "data/archive_snapshot.h"
#include "domain/models/archive.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>

// Keeps one open archive in step with its file when others write it too (another machine through
// a synced notes folder, a second instance of the program). It remembers the file as loaded or
// last saved (the base); when the file holds something else, reconcile() merges the three ways
// (see mergeArchives) into the live archive in place, keeping the objects of its own items.
//
// The notes folder is watched (a sync tool replaces files by renaming, which a watch on the file
// alone misses): diskChanged() comes a moment after the last change to the folder, for the owner
// to reconcile while nothing waits to be saved.
//
// UI thread only; reconcile() reads the file (an archive is small).
class ArchiveSync : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 500;

    enum class Outcome { unchanged, merged, unreadable };

    ArchiveSync(QString path, std::shared_ptr<Archive> live, ArchiveSnapshot base,
                QObject* parent = nullptr);

    // Merges what others wrote since the base into the live archive; the file's content becomes
    // the base. A file that vanished counts as unchanged (the next save writes it again), and one
    // that cannot be read is left to the caller, the base kept.
    Outcome reconcile();
    // As reconcile(), but returns at once when the file's size and time are the ones of the base.
    Outcome reconcileIfTouched();
    // The live archive was written to the file as `text`: that is the base now.
    void saved(const QByteArray& text);

Q_SIGNALS:
    void diskChanged();

private:
    void _watch();

    QString _path;
    std::shared_ptr<Archive> _live;
    ArchiveSnapshot _base;
    QFileSystemWatcher _watcher;
    QTimer _settle;
};
