#include "data/document_annotations.h"

#include "utils/logger.h"
#include "utils/work_pool.h"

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
    _loading->setFuture(QtConcurrent::run(workPool(), [repository, book] {
        Loaded loaded;
        try {
            loaded.archive = std::make_shared<Archive>(repository.loadArchive(book));
        } catch (const std::exception& e) {
            loaded.error = QString::fromUtf8(e.what());
        }
        return loaded;
    }));
}

void DocumentAnnotations::_onLoaded(const Loaded& loaded) {
    if (!loaded.archive) {
        logger().error(QStringLiteral("The annotation archive could not be loaded"), loaded.error);
        emit loadFailed(loaded.error);
        emit messageForUser(
            tr("无法读取批注文件，本次不显示也不保存批注（原文件未改动）: %1").arg(_path));
        return;
    }
    _archive = loaded.archive;
    _saver = std::make_unique<ArchiveSaver>(_path, _archive);
    connect(_saver.get(), &ArchiveSaver::messageForUser, this,
            &DocumentAnnotations::messageForUser);
    emit changed();
}

void DocumentAnnotations::edited() {
    if (_saver)
        _saver->scheduleSave();
    emit changed();
}

bool DocumentAnnotations::flush() {
    return !_saver || _saver->flush();
}
