/*
 * Moves annotations between PDF or XFDF files and the open document's archive, and keeps the
 * render service from drawing those the archive already shows. An import reads on the work pool,
 * returns to the UI thread through a future watcher and reaches the marker view model as one edit.
 * Hiding runs beside it: one read when pages and archive are both there, then a delayed
 * recomputation after edits. Both share the annotations read from the open file and the record of
 * imported keys, which is combined with the marker's undo and redo stacks to tell which keys stay
 * hidden.
 */
#include "ui/viewer/vm/annotation_importer.h"

#include "data/archive_pdf_annotations.h"
#include "data/imported_annotation_store.h"
#include "pdf/annotations/xfdf.h"
#include "pdf/pdf_render_service.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/document_session.h"
#include "utils/careful_file.h"
#include "utils/logger.h"
#include "utils/work_pool.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

struct AnnotationImporter::Read {
    QList<pdfannotations::StoredAnnotation> found;
    QHash<int, PdfPageGeometry> pages;
    QHash<int, std::shared_ptr<const PdfPageText>> texts;
    // Set when reading threw; the other fields may then be partly filled, so this one is looked at
    // first.
    std::optional<PdfError> error;
    // The book's record of imported annotations, read with the open file's own.
    std::optional<QSet<QString>> recorded;
};

namespace {

// The annotations (read by `read`) with the open document's pages they fall on; the text only of
// pages with text markup, whose marked text it gives. Runs on a worker.
template <typename ReadFn>
AnnotationImporter::Read readWith(const std::shared_ptr<PdfDocument>& document, bool withText,
                                  ReadFn read) {
    AnnotationImporter::Read out;
    try {
        out.found = read();
        for (const pdfannotations::StoredAnnotation& stored : out.found) {
            const int n = stored.annotation.pageNumber;
            // Page numbers count from 1 and may come from another file: with 10 pages, 0 and 11
            // get no geometry. The contains() test reads a page once however many annotations it
            // has.
            if (n < 1 || n > document->pageCount() || out.pages.contains(n))
                continue;
            out.pages.insert(n, document->page(n));
        }
        if (withText)
            for (const pdfannotations::StoredAnnotation& stored : out.found) {
                // Relies on the pass above: a page is in `pages` only when its number is in range,
                // so no text is asked for a page the document lacks.
                const int n = stored.annotation.pageNumber;
                if (pdfannotations::isMarkup(stored.annotation) && out.pages.contains(n) &&
                    !out.texts.contains(n))
                    out.texts.insert(n, document->pageText(n));
            }
    } catch (const PdfError& e) {
        // Carried back as a value, so that _start() can tell a locked file from other failures on
        // the UI thread.
        out.error = e;
    }
    return out;
}

// Writes to the record one after another, in the order asked, so that the last keys win even
// when a closed tab's write is still under way.
QThreadPool& recordWrites() {
    // A static local is initialised once even when a worker and the UI thread both ask first. The
    // pool is not deleted, so no static destructor has to wait for it at exit.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// The book's record; none for a digest that names no notes file. Read after the writes asked
// before, so that a book opened again finds what its last tab kept. Runs on a worker.
QSet<QString> recordOf(const QString& md5) {
    return QtConcurrent::run(&recordWrites(),
                             [md5] {
                                 try {
                                     // A load that throws gives an empty set, which callers treat
                                     // like a record without keys.
                                     return ImportedAnnotationStore::load(md5);
                                 } catch (const std::exception&) {
                                     return QSet<QString>();
                                 }
                             })
        .result();
}

void writeRecord(const QString& md5, const QSet<QString>& keys) {
    QThreadPool& pool = recordWrites();
    // The digest and keys are copied into the task, which may run after the importer is gone.
    pool.start([md5, keys] {
        try {
            // Failure comes either as a returned text or as an exception. Both end in the log, as
            // no exception may leave a pool task.
            if (const std::optional<QString> failure = ImportedAnnotationStore::save(md5, keys))
                logger().warning(
                    QStringLiteral("The record of imported annotations was not written"), *failure);
        } catch (const std::exception& e) {
            logger().warning(QStringLiteral("The record of imported annotations was not written"),
                             QString::fromUtf8(e.what()));
        }
    });
}

} // namespace

AnnotationImporter::AnnotationImporter(MarkerViewModel* marker, DocumentSession* session,
                                       QObject* parent)
    : QObject(parent)
    , _marker(marker)
    , _session(session) {
    // The archive may arrive after the pages, so each change tries the first hiding until it has
    // started.
    connect(_marker, &MarkerViewModel::changed, this, &AnnotationImporter::_hideShown);
    // Edits come in bursts (a drag, an undo held down): the set is made again after the last.
    _edits.setSingleShot(true);
    // Starting a running timer restarts it: edits at 0, 150 and 300 ms give one recomputation, at
    // about 500 ms.
    _edits.setInterval(200);
    connect(&_edits, &QTimer::timeout, this, &AnnotationImporter::_hideAgain);
    connect(_marker, &MarkerViewModel::changed, this, [this] {
        if (_own || _recorded)
            _edits.start();
        // Not put off by the timer: a tab closed within the 200 ms has already queued its changed
        // keys for writing.
        _keep();
    });
}

void AnnotationImporter::importOwn() {
    _run({}, {}, true);
}

void AnnotationImporter::importFrom(const QString& path, const QString& password) {
    _run(path, password, false);
}

void AnnotationImporter::importXfdf(const QString& path) {
    _start(false, [path](const std::shared_ptr<PdfDocument>& document) {
        QFile file(path);
        // Thrown as a PdfError so that readWith() catches it and the user is told as for an
        // unreadable PDF.
        if (!file.open(QIODevice::ReadOnly))
            throw PdfError(PdfError::Kind::missingFile, file.errorString());
        return pdfannotations::fromXfdf(file.readAll(), document->pageCount());
    });
}

// Takes three steps: page geometry on a worker, conversion on the UI thread, where the archive is
// used, and the write on a worker again. `_busy` stays set from the first to the last, so an
// import asked for in between is ignored.
void AnnotationImporter::exportXfdf(const QString& path) {
    const std::shared_ptr<PdfDocument> document = _session->document();
    const Archive* archive = _marker->archive();
    if (_busy || !document || !archive)
        return;
    _busy = true;
    // A page with both kinds of marks may be listed twice, which is harmless: markers on 2 and 5
    // with strokes on 5 still give one geometry entry each for 2 and 5.
    const QList<int> pages = archive->markers.pages() + archive->strokes.pages();
    auto* watcher = new QFutureWatcher<QHash<int, PdfPageGeometry>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, document, path] {
        watcher->deleteLater();
        // Asked for again instead of keeping the pointer while the worker ran, since the archive
        // may be gone by now.
        const Archive* now = _marker->archive();
        if (!now) {
            _busy = false;
            return;
        }
        const QList<PdfAnnotation> annotations =
            pdfAnnotationsFromArchive(*now, watcher->result(), {});
        const QByteArray xfdf =
            pdfannotations::toXfdf(annotations, QFileInfo(document->path()).fileName());
        auto* writing = new QFutureWatcher<std::optional<QString>>(this);
        connect(writing, &QFutureWatcherBase::finished, this,
                [this, writing, count = annotations.size()] {
                    writing->deleteLater();
                    _busy = false;
                    const std::optional<QString> failure = writing->result();
                    Q_EMIT finished(failure ? tr("无法导出 XFDF：%1").arg(*failure)
                                            : tr("已导出 %1 条批注").arg(count));
                });
        writing->setFuture(
            QtConcurrent::run(workPool(), [path, xfdf] { return CarefulFile::write(path, xfdf); }));
    });
    watcher->setFuture(QtConcurrent::run(workPool(), [document, pages] {
        QHash<int, PdfPageGeometry> geometry;
        for (int n : pages)
            try {
                geometry.insert(n, document->page(n));
            } catch (const PdfError&) {
                // A page the document lacks carries no mark out.
            }
        return geometry;
    }));
}

void AnnotationImporter::documentShown() {
    _shown = true;
    _hideShown();
}

void AnnotationImporter::_run(const QString& path, const QString& password, bool own) {
    _start(
        own,
        [path, password, own](const std::shared_ptr<PdfDocument>& document) {
            // The open document is read through the object already opened, so this case needs
            // neither path nor password.
            return own ? pdfannotations::readAnnotations(*document)
                       : pdfannotations::readAnnotations(path, password);
        },
        path, password);
}

void AnnotationImporter::_start(bool own, ReadAnnotations readFile, const QString& path,
                                const QString& password) {
    const std::shared_ptr<PdfDocument> document = _session->document();
    if (_busy || !document)
        return;
    if (!_marker->archive()) {
        Q_EMIT finished(tr("批注尚未加载，无法导入"));
        return;
    }
    _busy = true;
    // Child of the importer, which is also the context of the connection: if the importer goes
    // during the read, the handler does not run and the result is dropped.
    auto* watcher = new QFutureWatcher<Read>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path, password, own] {
        watcher->deleteLater();
        // Cleared before any signal goes out, so that a slot may start the next import at once,
        // for instance with the password it asked for.
        _busy = false;
        const Read result = watcher->result();
        if (result.error) {
            // A locked file leads to a question rather than a message. The flag is false when no
            // password was given and true when the one given did not work.
            const PdfError::Kind kind = result.error->kind();
            if (kind == PdfError::Kind::passwordProtected || kind == PdfError::Kind::wrongPassword)
                Q_EMIT passwordRequired(path, !password.isEmpty());
            else
                Q_EMIT finished(tr("无法导入批注：%1").arg(result.error->message()));
            return;
        }
        _apply(result, own);
    });
    const QString md5 = _marker->md5();
    // Decided here because `_recorded` belongs to the UI thread. Only an import of the open file
    // needs the record, and only if it was not read before.
    const bool withRecord = own && !_recorded;
    watcher->setFuture(QtConcurrent::run(workPool(), [document, readFile, md5, withRecord] {
        Read read = readWith(document, true, [&] { return readFile(document); });
        if (withRecord)
            read.recorded = recordOf(md5);
        return read;
    }));
}

void AnnotationImporter::_apply(const Read& read, bool own) {
    // Checked again although _start() did: the archive may have gone during the read.
    const Archive* archive = _marker->archive();
    if (!archive) {
        Q_EMIT finished(tr("批注尚未加载，无法导入"));
        return;
    }
    const PdfAnnotationImport import =
        importPdfAnnotations(read.found, *archive, read.pages, read.texts);
    QStringList keys;
    if (own) {
        // Kept without the pages' texts, as _hideAgain() matches without them.
        _own = std::make_shared<const Read>(Read{read.found, read.pages, {}, {}, {}});
        // _hideShown() may have read the record while this import was running. The first one taken
        // stays, since _kept() and _keep() already count from it.
        if (!_recorded && read.recorded) {
            _recorded = read.recorded;
            _written = *read.recorded;
        }
        // Only the keys new to the record go with the entry: undone, it leaves the others kept.
        const QSet<QString> kept = _kept();
        // With a and b in the record and b and c imported, the entry carries only c: undoing it
        // frees c, while b stays hidden.
        for (const QString& key : import.keysImported)
            if (!kept.contains(key))
                keys << key;
    }
    _marker->addMarks(import.markers, import.strokes, keys);
    if (own)
        if (PdfRenderService* service = _session->renderService())
            service->setHiddenAnnotations(service->document()->hiddenAnnotations() +
                                          import.keysThere + import.keysImported);
    // The cases go from best to worst outcome: 3 imported and 1 skipped names both counts, while
    // none imported, 2 already there and 1 skipped says only that they were imported before.
    if (import.imported > 0 && import.skipped > 0)
        Q_EMIT finished(
            tr("已导入 %1 条批注，%2 条无法导入").arg(import.imported).arg(import.skipped));
    else if (import.imported > 0)
        Q_EMIT finished(tr("已导入 %1 条批注").arg(import.imported));
    else if (import.alreadyThere > 0)
        Q_EMIT finished(tr("这些批注已经导入过"));
    else if (import.skipped > 0)
        Q_EMIT finished(tr("没有可导入的批注：%1 条不在页面上或无内容").arg(import.skipped));
    else
        Q_EMIT finished(tr("此文件中没有可导入的批注"));
}

void AnnotationImporter::_hideShown() {
    const Archive* archive = _marker->archive();
    const std::shared_ptr<PdfDocument> document = _session->document();
    if (_hidingDone || !_shown || !archive || !document)
        return;
    // Set when the read starts, not when it ends, so that archive changes in the meantime do not
    // start a second one.
    _hidingDone = true;
    // Without marks of its own the archive shows none of the file's annotations: only those of
    // the record are left out.
    const bool noMarks = archive->markers.isEmpty() && archive->strokes.isEmpty();
    auto* watcher = new QFutureWatcher<Read>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, document] {
        watcher->deleteLater();
        const Read read = watcher->result();
        // By now the session may show another document. Keys read from one file must not hide
        // annotations in another, so the result is dropped unless the service still draws the
        // document that was read.
        PdfRenderService* service = _session->renderService();
        if (!_marker->archive() || !service || service->document() != document)
            return;
        if (!_recorded && read.recorded) {
            _recorded = read.recorded;
            _written = *read.recorded;
        }
        // A failed read is not reported to the user; the record's keys are still applied below.
        if (!read.error && !read.found.isEmpty())
            _own = std::make_shared<const Read>(read);
        _hideAgain();
    });
    watcher->setFuture(QtConcurrent::run(workPool(), [document, noMarks, md5 = _marker->md5()] {
        Read read;
        const QSet<QString> recorded = recordOf(md5);
        if (!noMarks)
            read = readWith(document, false,
                            [&] { return pdfannotations::readAnnotations(*document); });
        // Put in only now, because the result of readWith() replaces the whole struct.
        read.recorded = recorded;
        return read;
    }));
}

void AnnotationImporter::_hideAgain() {
    const Archive* archive = _marker->archive();
    PdfRenderService* service = _session->renderService();
    if ((!_own && !_recorded) || !archive || !service)
        return;
    QSet<QString> keys = _kept();
    // Run only to learn which annotations the archive shows as it now stands; the marks it makes
    // are dropped.
    if (_own)
        keys += importPdfAnnotations(_own->found, *archive, _own->pages, {}).keysThere;
    // Replaces the set instead of adding to it, which is how an annotation gets its own drawing
    // back after its import is undone.
    service->setHiddenAnnotations(keys);
    Q_EMIT leftOutUpdated();
}

QSet<QString> AnnotationImporter::_kept() const {
    QSet<QString> keys = _recorded.value_or(QSet<QString>());
    const Action& history = _marker->history();
    // Undone entries are taken out first and standing ones put in last, so a key found in both
    // stays. A record of a and b, with b in the redo stack and c in the undo stack, gives a and c.
    for (const DrawAction& entry : history.redoStack)
        for (const QString& key : entry.importedKeys)
            keys.remove(key);
    for (const DrawAction& entry : history.undoStack)
        for (const QString& key : entry.importedKeys)
            keys.insert(key);
    return keys;
}

void AnnotationImporter::_keep() {
    // Before the record is read, _kept() knows only this session's history, and writing that would
    // lose the keys kept earlier.
    if (!_recorded)
        return;
    const QSet<QString> keys = _kept();
    // Edits that touch no import leave the set equal and cost no write.
    if (keys == _written)
        return;
    // Noted when the write is queued, so that further changes before the worker gets to it do not
    // queue the same set again.
    _written = keys;
    writeRecord(_marker->md5(), keys);
}
