/*
 * Puts a menu of imports and exports behind one top bar button and passes the choices on to the
 * importer. Entries that need a file ask for it first and do nothing when the dialog is cancelled.
 * The importer reports back by signals: finished shows its message at the button, and
 * passwordRequired leads to a password dialog and a second importFrom for the same path.
 */
#include "ui/viewer/widgets/annotation_transfer_button.h"

#include "ui/common/icons.h"
#include "ui/common/short_message.h"
#include "ui/viewer/vm/annotation_importer.h"
#include "ui/viewer/widgets/password_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

AnnotationTransferButton::AnnotationTransferButton(AnnotationImporter* importer, QWidget* parent)
    : TopBarButton(Icons::swapHoriz, tr("导入批注"), parent)
    , _importer(importer)
    , _menu(new QMenu(this)) {
    // This import needs no path, so the importer itself is the receiver; the entries below go
    // through this button, which asks for a file first.
    _menu->addAction(tr("导入批注"), _importer, &AnnotationImporter::importOwn);
    _menu->addAction(tr("从其他 PDF 导入批注…"), this, &AnnotationTransferButton::_importOther);
    _menu->addSeparator();
    _menu->addAction(tr("导入 XFDF"), this, &AnnotationTransferButton::_importXfdf);
    _menu->addAction(tr("导出 XFDF"), this, &AnnotationTransferButton::_exportXfdf);
    // A command, not a toggle; its menu opens without holding up the event loop.
    setCheckable(false);
    // The menu's top left corner goes to the button's bottom left one, mapped to screen
    // coordinates because popup() expects those.
    connect(this, &QToolButton::clicked, this,
            [this] { _menu->popup(mapToGlobal(rect().bottomLeft())); });
    connect(_importer, &AnnotationImporter::finished, this,
            [this](const QString& message) { ShortMessage::showMessage(this, message); });
    connect(_importer, &AnnotationImporter::passwordRequired, this,
            &AnnotationTransferButton::_askPassword);
}

void AnnotationTransferButton::_importOther() {
    const QString path = QFileDialog::getOpenFileName(this, tr("选择 PDF 文件"), QString(),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        _importer->importFrom(path);
}

void AnnotationTransferButton::_importXfdf() {
    const QString path = QFileDialog::getOpenFileName(this, tr("选择 XFDF 文件"), QString(),
                                                      QStringLiteral("XFDF (*.xfdf)"));
    if (!path.isEmpty())
        _importer->importXfdf(path);
}

void AnnotationTransferButton::_exportXfdf() {
    const QString path = QFileDialog::getSaveFileName(this, tr("导出 XFDF"), QString(),
                                                      QStringLiteral("XFDF (*.xfdf)"));
    // The test ignores case, so "a.XFDF" is kept and "a" becomes "a.xfdf"; an empty path means
    // that the dialog was cancelled.
    if (!path.isEmpty())
        _importer->exportXfdf(path.endsWith(QStringLiteral(".xfdf"), Qt::CaseInsensitive)
                                  ? path
                                  : path + QStringLiteral(".xfdf"));
}

// Only the file's name is shown to the user, while the full path goes back to the importer with
// the password.
void AnnotationTransferButton::_askPassword(const QString& path, bool wrongBefore) {
    PasswordDialog dialog(QFileInfo(path).fileName(), wrongBefore, window());
    if (dialog.exec() == QDialog::Accepted)
        _importer->importFrom(path, dialog.password());
}
