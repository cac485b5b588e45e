/*
 * Checks a file on a worker thread and adds it to the shelf back on the importer's own thread.
 * Each call to importBook reports through finished: at once for a known path, otherwise after the
 * probe.
 */
#include "ui/home/vm/book_importer.h"

#include "pdf/pdf_document.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "utils/file_utils.h"
#include "utils/native_path.h"
#include "utils/work_pool.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QTextStream>
#include <QtConcurrent>

namespace {

// What the worker finds out about a file before it goes on the shelf.
struct Probe {
    std::optional<QString> md5;
    qint64 size = 0;
    bool isPdf = false;
};

Probe probe(const QString& path) {
    Probe result;
    const NativePath::Info info = NativePath::info(path);
    if (!info.isFile)
        return result;
    result.md5 = FileUtils::md5OfFile(path);
    result.size = info.size;
    try {
        // The document is opened only to see whether that throws, and is dropped at once.
        PdfDocument::open(path);
        result.isPdf = true;
    } catch (const PdfError& e) {
        // A locked PDF is still a PDF; it asks for its password when opened.
        result.isPdf = e.kind() == PdfError::Kind::passwordProtected;
    }
    return result;
}

} // namespace

BookImporter::BookImporter(DashboardViewModel* shelf, QObject* parent)
    : QObject(parent)
    , _shelf(shelf) {}

// Cuts at the first dot, so a.b.pdf becomes a; without a dot, left(-1) returns the whole name.
QString BookImporter::pickedName(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    return fileName.left(fileName.indexOf('.'));
}

// Keeps the extension, unlike pickedName.
QString BookImporter::droppedName(const QString& path) {
    return path.section('/', -1);
}

void BookImporter::importBook(const QString& path, const QString& name, const QString& fileFormat) {
    QTextStream(stdout) << path << Qt::endl;
    if (_shelf->isBookExists(path)) {
        Q_EMIT finished(Outcome::alreadyExists, name, path);
        return;
    }
    auto* watcher = new QFutureWatcher<Probe>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [=, this] {
        watcher->deleteLater();
        const Probe found = watcher->result();
        // Tested before isPdf, because a missing file leaves both unset and would be reported as
        // not a PDF.
        if (!found.md5) {
            Q_EMIT finished(Outcome::unreadable, name, path);
            return;
        }
        if (!found.isPdf) {
            Q_EMIT finished(Outcome::notPdf, name, path);
            return;
        }
        // Checked again: the same file may have been added while its digest was computed.
        if (_shelf->isBookExists(path)) {
            Q_EMIT finished(Outcome::alreadyExists, name, path);
            return;
        }
        QTextStream(stdout) << tr("添加成功") << Qt::endl;
        auto book = std::make_shared<Book>();
        book->md5 = *found.md5;
        book->name = name;
        book->path = path;
        book->fileFormat = fileFormat;
        book->fileSize = QString::number(found.size);
        // Added before the signal, so listeners to finished find the book already handed to the
        // shelf.
        _shelf->addBook(book);
        Q_EMIT finished(Outcome::added, name, path);
    });
    // Set after the connection, so a probe that ends quickly can't finish unheard.
    watcher->setFuture(QtConcurrent::run(workPool(), probe, path));
}
