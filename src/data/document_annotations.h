#pragma once

#include "data/archive_saver.h"
#include "data/archive_snapshot.h"
#include "data/archive_sync.h"
#include "data/conflict_copies.h"
#include "data/repositories/archive_repository.h"
#include "domain/models/action.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>

// The annotations of one archive file as every open view of it shares them: the archive, its one
// edit history and the saver that writes it back. Two shelf entries with the same content name
// the same file; were each tab to hold an archive of its own, each save would overwrite the
// other's strokes.
//
// acquire() hands out one state per file, reference counted: it lives while a view holds it, and
// the last release saves what is unsaved. When that save fails, the state outlives its views
// until a later try succeeds, and a view that opens the file meanwhile gets it back with its
// edits and history. Others may write the file too (a synced notes folder): their items are
// merged in before each save and, while nothing waits to be saved, soon after they arrive
// (ArchiveSync); sync tools' conflict copies are merged in on load (ConflictCopies). Either
// ends with changed(). UI thread only; the file is read on a worker thread.
class DocumentAnnotations : public QObject {
    Q_OBJECT
public:
    // The state of this archive file, made on first use.
    static std::shared_ptr<DocumentAnnotations> acquire(const QString& archivePath);

    // A state shared with nobody and bound to no file; it never loads.
    DocumentAnnotations() = default;
    ~DocumentAnnotations() override;

    // Null until the archive has loaded, and while a load failed.
    Archive* archive() const { return _archive.get(); }
    Action& history() { return _history; }

    // Reads the archive unless it is loaded or being loaded; a failed load is tried again.
    // Ends with changed() or loadFailed().
    void load(const ArchiveRepository& repository, const Book& book);
    // Every change to the archive or the history ends here: saved later, and every view told.
    void edited();
    // Saves unsaved changes now. Returns false when that save failed.
    bool flush();
    // Adds the items of another archive (notes of an earlier version of the file) to this one,
    // keeping everything of both, and saves.
    void adopt(const Archive& other);

Q_SIGNALS:
    void changed();
    void loadFailed(const QString& error);
    // For the views to show: a failed save, an unreadable file set aside or left alone.
    void messageForUser(const QString& message);

private:
    struct Loaded {
        std::shared_ptr<Archive> archive;
        QString error;
        ArchiveSnapshot base;
        ConflictCopies::Outcome copies;
    };

    explicit DocumentAnnotations(QString archivePath);
    static void _release(DocumentAnnotations* state);
    void _onLoaded(const Loaded& loaded);
    // Merges what others write to the file from now on, and reports the conflict copies.
    void _followFile(const Loaded& loaded);

    QString _path;
    std::shared_ptr<Archive> _archive;
    Action _history;
    std::unique_ptr<ArchiveSync> _sync; // declared before the saver, which uses it to the end
    std::unique_ptr<ArchiveSaver> _saver;
    QFutureWatcher<Loaded>* _loading = nullptr;
    QMetaObject::Connection _keptUntilSaved;
};
