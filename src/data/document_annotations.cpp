#include "data/document_annotations.h"

#include "domain/models/archive_merge.h"
#include "utils/logger.h"
#include "utils/work_pool.h"

#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Archive file -> its state while anyone holds it.
QHash<QString, std::weak_ptr<DocumentAnnotations>>& registry() {
    static QHash<QString, std::weak_ptr<DocumentAnnotations>> states;
    return states;
}

// Archive file -> its state after the last view let go of it while its changes could not be
// saved (a full disk): kept, its saver still trying, until a save succeeds or a view takes it
// up again.
QHash<QString, DocumentAnnotations*>& unsaved() {
    static QHash<QString, DocumentAnnotations*> states;
    return states;
}

} // namespace

std::shared_ptr<DocumentAnnotations> DocumentAnnotations::acquire(const QString& archivePath) {
    std::weak_ptr<DocumentAnnotations>& entry = registry()[archivePath];
    if (std::shared_ptr<DocumentAnnotations> existing = entry.lock())
        return existing;
    DocumentAnnotations* state = unsaved().take(archivePath);
    if (state)
        disconnect(state->_keptUntilSaved);
    else
        state = new DocumentAnnotations(archivePath);
    std::shared_ptr<DocumentAnnotations> shared(state, &DocumentAnnotations::_release);
    entry = shared;
    return shared;
}

void DocumentAnnotations::_release(DocumentAnnotations* state) {
    if (state->flush()) {
        delete state;
        return;
    }
    // Deleting it now would lose the edits for good: keep it until its saver gets them out.
    logger().warning(QStringLiteral("Annotations kept in memory until they can be saved"),
                     state->_path);
    unsaved().insert(state->_path, state);
    state->_keptUntilSaved = connect(state->_saver.get(), &ArchiveSaver::saved, state, [state] {
        unsaved().remove(state->_path);
        state->deleteLater();
    });
}

DocumentAnnotations::DocumentAnnotations(QString archivePath)
    : _path(std::move(archivePath)) {}

DocumentAnnotations::~DocumentAnnotations() {
    // The saver writes what is unsaved as it goes. A state acquired anew for this file meanwhile
    // keeps its entry.
    _saver.reset();
    if (_path.isEmpty())
        return;
    const auto it = registry().constFind(_path);
    if (it != registry().constEnd() && it->expired())
        registry().erase(it);
}

void DocumentAnnotations::load(const ArchiveRepository& repository, const Book& book) {
    if (_path.isEmpty() || _loading || _archive)
        return;
    _loading = new QFutureWatcher<Loaded>(this);
    connect(_loading, &QFutureWatcher<Loaded>::finished, this, [this] {
        const Loaded loaded = _loading->result();
        _loading->deleteLater();
        _loading = nullptr;
        _onLoaded(loaded);
    });
    // The worker gets copies only: the book may change on the UI thread meanwhile.
    _loading->setFuture(QtConcurrent::run(workPool(), [repository, book, path = _path] {
        Loaded loaded;
        // The base is taken before the load: should the file change in between, the first merge
        // then finds the newer file holding what was loaded, and takes it as it is.
        loaded.base = ArchiveSnapshot::read(path);
        try {
            loaded.archive = std::make_shared<Archive>(repository.loadArchive(book));
        } catch (const std::exception& e) {
            loaded.error = QString::fromUtf8(e.what());
            return loaded;
        }
        // A file that could not be read is set aside by the first save, never written over here.
        if (loaded.base.text.isEmpty() || ArchiveRepository::decode(loaded.base.text)) {
            loaded.copies = ConflictCopies::absorb(path, *loaded.archive);
            if (loaded.copies.changed && loaded.copies.failed.isEmpty())
                loaded.base = ArchiveSnapshot::read(path);
        }
        return loaded;
    }));
}

void DocumentAnnotations::_onLoaded(const Loaded& loaded) {
    if (!loaded.archive) {
        logger().error(QStringLiteral("The annotation archive could not be loaded"), loaded.error);
        Q_EMIT loadFailed(loaded.error);
        Q_EMIT messageForUser(
            tr("无法读取批注文件，本次不显示也不保存批注（原文件未改动）: %1").arg(_path));
        return;
    }
    _archive = loaded.archive;
    _saver = std::make_unique<ArchiveSaver>(_path, _archive);
    connect(_saver.get(), &ArchiveSaver::messageForUser, this,
            &DocumentAnnotations::messageForUser);
    _followFile(loaded);
    Q_EMIT changed();
}

void DocumentAnnotations::_followFile(const Loaded& loaded) {
    _sync = std::make_unique<ArchiveSync>(_path, _archive, loaded.base);
    _saver->setSync(_sync.get());
    connect(_saver.get(), &ArchiveSaver::merged, this, &DocumentAnnotations::changed);
    // While edits wait for their save, that save merges; otherwise the change is shown now.
    connect(_sync.get(), &ArchiveSync::diskChanged, this, [this] {
        if (!_saver->hasPendingChanges() &&
            _sync->reconcileIfTouched() == ArchiveSync::Outcome::merged)
            Q_EMIT changed();
    });
    const ConflictCopies::Outcome& copies = loaded.copies;
    // The copies' items are in memory only (the copies stay): the saver's tries save them and
    // say so should they fail.
    if (!copies.failed.isEmpty())
        _saver->scheduleSave();
    if (!copies.unreadable.isEmpty()) {
        QStringList names;
        for (const QString& copy : copies.unreadable)
            names << QFileInfo(copy).fileName();
        Q_EMIT messageForUser(tr("同步冲突副本无法读取，未合并，两个文件均已保留: %1")
                                  .arg(names.join(QStringLiteral(", "))));
    }
}

void DocumentAnnotations::edited() {
    if (_saver)
        _saver->scheduleSave();
    Q_EMIT changed();
}

bool DocumentAnnotations::flush() {
    return !_saver || _saver->flush();
}

void DocumentAnnotations::adopt(const Archive& other) {
    if (!_archive)
        return;
    mergeInto(Archive::create(), *_archive, other);
    edited();
}
