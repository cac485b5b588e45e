/*
 * Exports the notes one run at a time. _export asks for a path, copies the archive and hands the
 * writing to a pool thread; a watcher brings the result back to the UI thread and emits exported,
 * which the constructor connects to the message in the window.
 */
#include "ui/viewer/widgets/notes_export_action.h"

#include "data/notes_markdown.h"
#include "ui/common/short_message.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/document_session.h"
#include "utils/work_pool.h"

#include <QFileDialog>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

QString askWhere(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, NotesExportAction::tr("导出笔记"), suggested,
                                        QStringLiteral("Markdown (*.md)"));
}

} // namespace

NotesExportAction::NotesExportAction(DocumentSession* session, MarkerViewModel* marker,
                                     QWidget* owner)
    : QAction(tr("导出笔记…"), owner)
    , _owner(owner)
    , _session(session)
    , _marker(marker)
    , _pick(askWhere) {
    connect(this, &QAction::triggered, this, &NotesExportAction::_export);
    connect(this, &NotesExportAction::exported, this,
            [this](const QString& path, const QString& failure) {
                ShortMessage::showMessage(_owner->window(),
                                          failure.isEmpty() ? tr("笔记已导出：%1").arg(path)
                                                            : tr("笔记导出失败：%1").arg(failure));
            });
}

void NotesExportAction::_export() {
    // The worker captures this shared pointer too, so the document lives until the writing ends,
    // even if the session lets go of it.
    const std::shared_ptr<PdfDocument> document = _session->document();
    if (_running || !document || !_marker->archive())
        return;
    const QString path = _pick(_owner, NotesMarkdown::defaultOutputPath(document->path()));
    if (path.isEmpty())
        return;
    // A copy of its own: the archive may change while the file is written.
    auto archive = std::make_shared<Archive>(Archive::fromJson(_marker->archive()->toJson()));
    // Set and cleared on the UI thread only, so it needs no lock.
    _running = true;
    auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
    // Connected before setFuture, so that even a very quick finish is noticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        _running = false;
        // No value from the writer becomes an empty string, which the message takes as success.
        Q_EMIT exported(path, watcher->result().value_or(QString()));
    });
    watcher->setFuture(QtConcurrent::run(workPool(), [document, archive, path] {
        return NotesMarkdown::write(*document, *archive, path);
    }));
}
