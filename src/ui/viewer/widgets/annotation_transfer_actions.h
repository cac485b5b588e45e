#pragma once

#include <QObject>

class AnnotationImporter;
class QAction;
class QWidget;

// Annotations in and out of other programs: imports the open PDF's own annotations, another
// PDF's (asking for a locked one's password) or an XFDF file's, and exports the archive's marks
// as XFDF; the outcome shows as a short message beside the owner.
class AnnotationTransferActions : public QObject {
    Q_OBJECT
public:
    // The importer belongs to the reader tab; `owner` (the dialogs' parent) outlives the actions.
    AnnotationTransferActions(AnnotationImporter* importer, QWidget* owner);

    QAction* importOwnAction() const { return _importOwn; }
    QAction* importOtherAction() const { return _importOther; }
    QAction* importXfdfAction() const { return _importXfdf; }
    QAction* exportXfdfAction() const { return _exportXfdf; }

private:
    void _chooseOther();
    void _chooseXfdf();
    void _chooseXfdfTarget();
    void _askPassword(const QString& path, bool wrongBefore);

    AnnotationImporter* _importer;
    QWidget* _owner;
    QAction* _importOwn;
    QAction* _importOther;
    QAction* _importXfdf;
    QAction* _exportXfdf;
};
