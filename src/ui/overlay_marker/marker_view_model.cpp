#include "ui/overlay_marker/marker_view_model.h"

#include "utils/logger.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

MarkerViewModel::MarkerViewModel(ArchiveRepository archiveRepository, QObject* parent)
    : QObject(parent)
    , _archiveRepository(archiveRepository) {}

MarkerViewModel::~MarkerViewModel() = default;

void MarkerViewModel::loadArchive(const BookPtr& book) {
    if (_loading || _archive)
        return;
    _loading = new QFutureWatcher<Loaded>(this);
    connect(_loading, &QFutureWatcher<Loaded>::finished, this,
            [this] { _onLoaded(_loading->result()); });
    // The worker gets copies only: the book may change on the UI thread meanwhile.
    _loading->setFuture(QtConcurrent::run([repository = _archiveRepository, book = *book] {
        Loaded loaded;
        try {
            loaded.path = ArchiveRepository::archivePath(book.md5);
            loaded.archive = std::make_shared<Archive>(repository.loadArchive(book));
        } catch (const std::exception& e) {
            loaded.error = QString::fromUtf8(e.what());
        }
        return loaded;
    }));
}

void MarkerViewModel::_onLoaded(const Loaded& loaded) {
    if (!loaded.archive) {
        logger().error(QStringLiteral("The annotation archive could not be loaded"), loaded.error);
        emit loadFailed(loaded.error);
        return;
    }
    _archive = loaded.archive;
    _saver = std::make_unique<ArchiveSaver>(loaded.path, _archive);
    connect(_saver.get(), &ArchiveSaver::messageForUser, this, &MarkerViewModel::messageForUser);
    emit changed();
}

void MarkerViewModel::addStroke(const StrokePtr& stroke, int pageNumber) {
    if (!_archive)
        return;
    _archive->strokes.append(pageNumber, stroke);
    qDebug().noquote() << "addStroke: page" << pageNumber << "stroke page" << stroke->pageNumber
                       << "points" << stroke->points.size() << "page strokes"
                       << _archive->strokes.list(pageNumber)->size();
    _history.record({DrawActionType::addStroke, pageNumber, stroke, nullptr});
    _archiveChanged();
}

void MarkerViewModel::removeStroke(int pageNumber, StrokePtr stroke) {
    if (!_archive)
        return;
    const QList<StrokePtr>* strokes = _archive->strokes.list(pageNumber);
    if (!strokes || !strokes->contains(stroke))
        return;
    _archive->strokes.take(pageNumber, stroke);
    _history.record({DrawActionType::removeStroke, pageNumber, stroke, nullptr});
    _archiveChanged();
}

void MarkerViewModel::undo() {
    if (_archive && _history.undo(*_archive))
        _saver->scheduleSave();
    emit changed();
}

void MarkerViewModel::redo() {
    if (_archive && _history.redo(*_archive))
        _saver->scheduleSave();
    emit changed();
}

void MarkerViewModel::strokesMoved() {
    if (_archive)
        _archiveChanged();
}

void MarkerViewModel::_archiveChanged() {
    _saver->scheduleSave();
    emit changed();
}

bool MarkerViewModel::flush() {
    return !_saver || _saver->flush();
}

void MarkerViewModel::dispose() {
    logger().info(QStringLiteral("MarkerViewModel disposed"));
    flush();
    disconnect(this, nullptr, nullptr, nullptr);
}
