/*
 * Turns four actions into calls on the importer: importing the PDF's own annotations goes straight
 * to it, the other three first ask for a path in a file dialog. Answers come back as the
 * importer's signals, finished ending in a short message and passwordRequired in a dialog that
 * starts the import again with the password typed. Cancelling a dialog ends that action without a
 * call to the importer.
 */
#include "ui/viewer/widgets/annotation_transfer_actions.h"

#include "ui/common/short_message.h"
#include "ui/viewer/vm/annotation_importer.h"
#include "ui/viewer/widgets/password_dialog.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

// Deleting the owner deletes this object and, through it, the four actions. The importer is only
// borrowed.
AnnotationTransferActions::AnnotationTransferActions(AnnotationImporter* importer, QWidget* owner)
    : QObject(owner)
    , _importer(importer)
    , _owner(owner)
    , _importOwn(new QAction(tr("导入批注"), this))
    , _importOther(new QAction(tr("从其他 PDF 导入批注…"), this))
    , _importXfdf(new QAction(tr("导入 XFDF…"), this))
    , _exportXfdf(new QAction(tr("导出 XFDF…"), this)) {
    connect(_importOwn, &QAction::triggered, _importer, &AnnotationImporter::importOwn);
    connect(_importOther, &QAction::triggered, this, &AnnotationTransferActions::_chooseOther);
    connect(_importXfdf, &QAction::triggered, this, &AnnotationTransferActions::_chooseXfdf);
    connect(_exportXfdf, &QAction::triggered, this, &AnnotationTransferActions::_chooseXfdfTarget);
    connect(_importer, &AnnotationImporter::finished, this,
            [this](const QString& message) { ShortMessage::showMessage(_owner, message); });
    connect(_importer, &AnnotationImporter::passwordRequired, this,
            &AnnotationTransferActions::_askPassword);
}

void AnnotationTransferActions::_chooseOther() {
    const QString path = QFileDialog::getOpenFileName(_owner, tr("选择 PDF 文件"), QString(),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        _importer->importFrom(path);
}

void AnnotationTransferActions::_chooseXfdf() {
    const QString path = QFileDialog::getOpenFileName(_owner, tr("选择 XFDF 文件"), QString(),
                                                      QStringLiteral("XFDF (*.xfdf)"));
    if (!path.isEmpty())
        _importer->importXfdf(path);
}

void AnnotationTransferActions::_chooseXfdfTarget() {
    const QString path = QFileDialog::getSaveFileName(_owner, tr("导出 XFDF"), QString(),
                                                      QStringLiteral("XFDF (*.xfdf)"));
    // The ending is added only when it is missing in any letter case: "notes" becomes
    // "notes.xfdf", while "notes.XFDF" stays as it is.
    if (!path.isEmpty())
        _importer->exportXfdf(path.endsWith(QStringLiteral(".xfdf"), Qt::CaseInsensitive)
                                  ? path
                                  : path + QStringLiteral(".xfdf"));
}

// The signal brings the path along and it goes back unchanged, so nothing about the locked file
// has to be kept here between tries.
void AnnotationTransferActions::_askPassword(const QString& path, bool wrongBefore) {
    PasswordDialog dialog(QFileInfo(path).fileName(), wrongBefore, _owner->window());
    if (dialog.exec() == QDialog::Accepted)
        _importer->importFrom(path, dialog.password());
}
