/*
 * Turns the result of one import into an alert, a short message or silence.
 */
#include "ui/home/import_feedback.h"

#include "ui/common/alert_dialog.h"
#include "ui/common/short_message.h"

#include <QCoreApplication>
#include <QFileInfo>

void showImportOutcome(QWidget* anchor, BookImporter::Outcome outcome, const QString& name,
                       const QString& path) {
    // There is no default branch, so an outcome without its own case would end the function
    // without a word; a new one needs a case here.
    switch (outcome) {
    case BookImporter::Outcome::added:
        return;
    case BookImporter::Outcome::alreadyExists:
        AlertDialog::showAlert(
            anchor, QCoreApplication::translate("ImportFeedback", "添加失败"),
            QCoreApplication::translate("ImportFeedback", "《%1》已经存在于书架中。").arg(name));
        return;
    case BookImporter::Outcome::unreadable:
        ShortMessage::showMessage(
            anchor, QCoreApplication::translate("ImportFeedback", "无法读取文件: %1").arg(path));
        return;
    case BookImporter::Outcome::notPdf:
        // Shows just the file name, while the unreadable case gives the whole path.
        ShortMessage::showMessage(anchor,
                                  QCoreApplication::translate("ImportFeedback", "不是 PDF 文件: %1")
                                      .arg(QFileInfo(path).fileName()));
        return;
    }
}
