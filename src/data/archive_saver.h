#pragma once

#include "data/archive_sync.h"
#include "domain/models/archive.h"

#include <QObject>
#include <QTimer>

#include <memory>

// Writes one document's archive to its file. A change schedules a save about a second after the
// last change (edits come in bursts, such as an eraser drag); flush() saves at once and is called
// when the document closes, and the saver flushes by itself when the application quits.
//
// Nothing is written before the first change, and the folders are made on the first save. A file
// that exists but does not hold a readable archive is never overwritten: before the first save it
// is renamed to "<name>.unreadable-<yyyyMMddHHmmss>". The file is reached through
// ArchiveRepository, whose writes go through CarefulFile, so a crash or a full disk leaves either
// the old or the new file. A failed save keeps the changes in memory, is reported once through
// messageForUser() until a save succeeds again, and is tried again on the next change or flush,
// and by itself after a pause that grows while the saves keep failing.
//
// UI thread only. The archive is shared with its owner, who changes it between saves.
class ArchiveSaver : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 1000;
    static constexpr int kFirstRetryMs = 2000;
    static constexpr int kLastRetryMs = 60000;

    ArchiveSaver(QString path, std::shared_ptr<const Archive> archive, QObject* parent = nullptr);
    ~ArchiveSaver() override;

    const QString& path() const { return _path; }
    bool hasPendingChanges() const { return _dirty; }

    // Before each write, what others wrote to the file meanwhile is merged in through `sync`
    // (which must outlive the saver), and merged() tells the views; without one the file is
    // simply replaced.
    void setSync(ArchiveSync* sync) { _sync = sync; }

    // The archive changed: save it after the delay.
    void scheduleSave();
    // Saves now if anything is unsaved. Returns false when that save failed.
    bool flush();

Q_SIGNALS:
    // A short message the user must see, for example that their annotations are not on disk.
    void messageForUser(const QString& message);
    void saved(const QString& path);
    // Items others wrote were merged into the archive just before a save.
    void merged();

private:
    bool _save();
    bool _setAsideUnreadable();
    void _fail(const QString& reason);

    QString _path;
    std::shared_ptr<const Archive> _archive;
    QTimer _timer;
    QTimer _retry;
    int _retryDelayMs = kFirstRetryMs;
    bool _dirty = false;
    bool _checkedExisting = false;
    bool _failureShown = false;
    ArchiveSync* _sync = nullptr;
};
