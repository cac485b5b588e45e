#pragma once

#include <QAction>

class AnnotationExportDialog;
class AnnotationExportViewModel;
class DocumentSession;
class MarkerViewModel;

// "导出带批注的 PDF…": opens the export dialog for the tab's book. The tab keeps one dialog, so
// that closing it while the copy is written, and opening it again, shows how it went.
class AnnotationExportAction : public QAction {
    Q_OBJECT
public:
    // The copy of `bookPath` with the marks `marker` holds, opened with the password of `session`.
    // The dialog opens over `owner`, which outlives the action.
    AnnotationExportAction(const QString& bookPath, MarkerViewModel* marker,
                           DocumentSession* session, QWidget* owner);

    AnnotationExportViewModel* model() const { return _model; }
    // Null until first opened.
    AnnotationExportDialog* dialog() const { return _dialog; }

private:
    void _openDialog();

    QWidget* _owner;
    AnnotationExportViewModel* _model;
    AnnotationExportDialog* _dialog = nullptr;
};
