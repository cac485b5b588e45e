#include "ui/home/vm/book_importer.h"

#include "ui/home/vm/dashboard_view_model.h"
#include "utils/file_utils.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QTextStream>

BookImporter::BookImporter(DashboardViewModel* shelf, QObject* parent)
    : QObject(parent)
    , _shelf(shelf) {}

QString BookImporter::pickedName(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    return fileName.left(fileName.indexOf('.'));
}

QString BookImporter::droppedName(const QString& path) {
    return path.section('/', -1);
}

void BookImporter::importBook(const QString& path, const QString& name, const QString& fileFormat) {
    QTextStream(stdout) << path << Qt::endl;
    if (_shelf->isBookExists(path)) {
        Q_EMIT finished(Outcome::alreadyExists, name, path);
        return;
    }
    auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [=, this] {
        watcher->deleteLater();
        const std::optional<QString> md5 = watcher->result();
        if (!md5 || !QFileInfo(path).isFile()) {
            Q_EMIT finished(Outcome::unreadable, name, path);
            return;
        }
        // Checked again: the same file may have been added while its digest was computed.
        if (_shelf->isBookExists(path)) {
            Q_EMIT finished(Outcome::alreadyExists, name, path);
            return;
        }
        QTextStream(stdout) << QStringLiteral("添加成功") << Qt::endl;
        auto book = std::make_shared<Book>();
        book->md5 = *md5;
        book->name = name;
        book->path = path;
        book->fileFormat = fileFormat;
        _shelf->addBook(book);
        Q_EMIT finished(Outcome::added, name, path);
    });
    watcher->setFuture(FileUtils::calculateFileHash(path));
}
