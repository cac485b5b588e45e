#include "ui/home/import_feedback.h"

#include "ui/common/alert_dialog.h"
#include "ui/common/short_message.h"

#include <QFileInfo>

void showImportOutcome(QWidget* anchor, BookImporter::Outcome outcome, const QString& name,
                       const QString& path) {
    switch (outcome) {
    case BookImporter::Outcome::added:
        return;
    case BookImporter::Outcome::alreadyExists:
        AlertDialog::showAlert(anchor, QStringLiteral("添加失败"),
                               QStringLiteral("《") + name +
                                   QStringLiteral("》已经存在于书架中。"));
        return;
    case BookImporter::Outcome::unreadable:
        ShortMessage::showMessage(anchor, QStringLiteral("无法读取文件: ") + path);
        return;
    case BookImporter::Outcome::notPdf:
        ShortMessage::showMessage(anchor,
                                  QStringLiteral("不是 PDF 文件: ") + QFileInfo(path).fileName());
        return;
    }
}
