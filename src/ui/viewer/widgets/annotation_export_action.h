#pragma once

#include "ui/viewer/widgets/top_bar_button.h"

class AnnotationExportDialog;
class AnnotationExportViewModel;
class ReaderScreen;

// The top bar's "导出带批注的 PDF": opens the export dialog for the tab's book. The tab keeps one
// dialog, so that closing it while the copy is written, and opening it again, shows how it went.
class AnnotationExportAction : public TopBarButton {
    Q_OBJECT
public:
    AnnotationExportAction(ReaderScreen* screen, QWidget* parent);

    AnnotationExportViewModel* model() const { return _model; }
    // Null until first opened.
    AnnotationExportDialog* dialog() const { return _dialog; }

private:
    void _openDialog();

    AnnotationExportViewModel* _model;
    AnnotationExportDialog* _dialog = nullptr;
};
