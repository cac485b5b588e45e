/*
 * Hands the export model a callback, so the session's password is fetched when the callback runs,
 * not when the action is built.
 */
#include "ui/viewer/widgets/annotation_export_action.h"

#include "ui/viewer/vm/annotation_export_view_model.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/widgets/annotation_export_dialog.h"

AnnotationExportAction::AnnotationExportAction(const QString& bookPath, MarkerViewModel* marker,
                                               DocumentSession* session, QWidget* owner)
    : QAction(tr("导出带批注的 PDF…"), owner)
    , _owner(owner)
    , _model(new AnnotationExportViewModel(
          bookPath, marker, [session] { return session->password(); }, this)) {
    connect(this, &QAction::triggered, this, &AnnotationExportAction::_openDialog);
}

void AnnotationExportAction::_openDialog() {
    if (!_dialog)
        _dialog = new AnnotationExportDialog(_model, _owner);
    // open returns at once, unlike exec, and raise brings forward a dialog that is already
    // showing.
    _dialog->open();
    _dialog->raise();
}
