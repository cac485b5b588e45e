#include "ui/viewer/vm/annotation_export_view_model.h"

#include "data/annotated_copy.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"

AnnotationExportViewModel::AnnotationExportViewModel(QString pdfPath, MarkerViewModel* marker,
                                                     std::function<QString()> password,
                                                     QObject* parent)
    : QObject(parent)
    , _pdfPath(std::move(pdfPath))
    , _marker(marker)
    , _password(std::move(password))
    , _runner(new PdfToolRunner(this)) {}

QString AnnotationExportViewModel::defaultOutput() const {
    return annotatedcopy::defaultPath(_pdfPath);
}

bool AnnotationExportViewModel::start(const QString& output, bool flatten, bool replace) {
    if (_runner->isRunning())
        return false;
    const Archive* archive = _marker->archive();
    if (!archive) {
        Q_EMIT failed(tr("批注尚未载入，无法导出"));
        return false;
    }
    // The notes file is brought up to date too; a failed save is said by the tab already, and the
    // copy is made from the archive in memory either way.
    _marker->flush();
    // The archive's text, not the archive: the tab goes on editing it while the copy is written.
    const QByteArray text = archive->toText();
    pdfannotations::ExportOptions options;
    options.password = _password ? _password() : QString();
    options.flatten = flatten;
    const QString input = _pdfPath;
    const pdftools::Output out{output, replace};
    return _runner->start([input, text, options, out](const pdftools::Progress& progress) {
        annotatedcopy::write(input, Archive::fromText(text), annotatedcopy::userName(), out,
                             options, progress);
        return QStringList{out.path};
    });
}
