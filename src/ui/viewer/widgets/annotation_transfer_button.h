#pragma once

#include "ui/viewer/widgets/top_bar_button.h"

class AnnotationImporter;
class QMenu;

// The top bar's button for annotations in and out of other programs: a menu that imports the
// open PDF's own annotations, another PDF's (asking for a locked one's password) or an XFDF
// file's, and exports the archive's marks as XFDF; the outcome shows as a short message beside
// the button.
class AnnotationTransferButton : public TopBarButton {
    Q_OBJECT
public:
    // The importer belongs to the reader tab and outlives the button.
    AnnotationTransferButton(AnnotationImporter* importer, QWidget* parent = nullptr);

    QMenu* transferMenu() const { return _menu; }

private:
    void _importOther();
    void _importXfdf();
    void _exportXfdf();
    void _askPassword(const QString& path, bool wrongBefore);

    AnnotationImporter* _importer;
    QMenu* _menu;
};
