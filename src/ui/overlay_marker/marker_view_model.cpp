#include "ui/overlay_marker/marker_view_model.h"

#include "utils/logger.h"

#include <QDebug>
#include <QTimer>

MarkerViewModel::MarkerViewModel(ArchiveRepository archiveRepository, QObject* parent)
    : QObject(parent)
    , _archiveRepository(archiveRepository) {}

MarkerViewModel::~MarkerViewModel() = default;

void MarkerViewModel::loadArchive(const BookPtr& book) {
    if (_loadRequested)
        return;
    _loadRequested = true;
    QString path;
    try {
        path = ArchiveRepository::archivePath(book->md5);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        logger().error(QStringLiteral("The annotation archive could not be loaded"), error);
        QTimer::singleShot(0, this, [this, error] { emit loadFailed(error); });
        return;
    }
    _document = DocumentAnnotations::acquire(path);
    connect(_document.get(), &DocumentAnnotations::changed, this, &MarkerViewModel::changed);
    connect(_document.get(), &DocumentAnnotations::loadFailed, this, &MarkerViewModel::loadFailed);
    connect(_document.get(), &DocumentAnnotations::messageForUser, this,
            &MarkerViewModel::messageForUser);
    if (_document->archive())
        // Another tab loaded it already; completes like a load, from the event loop.
        QTimer::singleShot(0, this, [this] { emit changed(); });
    else
        _document->load(_archiveRepository, *book);
}

void MarkerViewModel::addStroke(const StrokePtr& stroke, int pageNumber) {
    Archive* archive = this->archive();
    if (!archive)
        return;
    archive->strokes.append(pageNumber, stroke);
    qDebug().noquote() << "addStroke: page" << pageNumber << "stroke page" << stroke->pageNumber
                       << "points" << stroke->points.size() << "page strokes"
                       << archive->strokes.list(pageNumber)->size();
    history().record({DrawActionType::addStroke, pageNumber, stroke, nullptr});
    _archiveChanged();
}

void MarkerViewModel::removeStroke(int pageNumber, StrokePtr stroke) {
    Archive* archive = this->archive();
    if (!archive)
        return;
    const QList<StrokePtr>* strokes = archive->strokes.list(pageNumber);
    if (!strokes || !strokes->contains(stroke))
        return;
    archive->strokes.take(pageNumber, stroke);
    history().record({DrawActionType::removeStroke, pageNumber, stroke, nullptr});
    _archiveChanged();
}

void MarkerViewModel::undo() {
    if (archive() && history().undo(*archive()))
        _archiveChanged();
    else
        emit changed();
}

void MarkerViewModel::redo() {
    if (archive() && history().redo(*archive()))
        _archiveChanged();
    else
        emit changed();
}

void MarkerViewModel::strokesMoved() {
    if (archive())
        _archiveChanged();
}

bool MarkerViewModel::flush() {
    return _document->flush();
}

void MarkerViewModel::dispose() {
    logger().info(QStringLiteral("MarkerViewModel disposed"));
    flush();
    _document->disconnect(this);
    disconnect(this, nullptr, nullptr, nullptr);
}
