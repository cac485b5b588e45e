#include "ui/viewer/widgets/annotation_export_action.h"

#include "ui/common/icons.h"
#include "ui/viewer/vm/annotation_export_view_model.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/widgets/annotation_export_dialog.h"
#include "ui/viewer/widgets/reader_screen.h"

AnnotationExportAction::AnnotationExportAction(ReaderScreen* screen, QWidget* parent)
    : TopBarButton(Icons::pictureAsPdf, tr("导出带批注的 PDF"), parent)
    , _model(new AnnotationExportViewModel(
          screen->book()->path, screen->markerViewModel(),
          [session = screen->documentSession()] { return session->password(); }, this)) {
    // An action, not a toggle: screen readers must not hear it as checked.
    setCheckable(false);
    connect(this, &TopBarButton::clicked, this, &AnnotationExportAction::_openDialog);
}

void AnnotationExportAction::_openDialog() {
    if (!_dialog)
        _dialog = new AnnotationExportDialog(_model, this);
    _dialog->open();
    _dialog->raise();
}
