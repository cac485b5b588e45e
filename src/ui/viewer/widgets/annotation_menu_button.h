#pragma once

#include "ui/viewer/widgets/top_bar_button.h"

class AnnotationImporter;
class DocumentSession;
class MarkerViewModel;
class QMenu;

// The top bar's one button for annotations in and out of the book: a menu of the exports (a copy
// of the PDF with the annotations, the notes as Markdown, XFDF) and the imports (the PDF's own
// annotations, another PDF's, an XFDF file's). Enter, Space and Down open it as a click does.
class AnnotationMenuButton : public TopBarButton {
    Q_OBJECT
public:
    // The importer belongs to the reader tab and outlives the button.
    AnnotationMenuButton(const QString& bookPath, MarkerViewModel* marker, DocumentSession* session,
                         AnnotationImporter* importer, QWidget* parent);

    QMenu* menu() const { return _menu; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _openMenu();

    QMenu* _menu;
};
