/*
 * Shows the address of a link and asks whether to go there. The two buttons only end the dialog as
 * rejected or accepted; openAfterAsking() waits for that result and opens the address on
 * acceptance alone.
 */
#include "ui/viewer/widgets/link_confirm_dialog.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LinkConfirmDialog::LinkConfirmDialog(const QString& url, QWidget* parent)
    : QDialog(parent)
    , _cancel(new QPushButton(tr("取消"), this))
    , _go(new QPushButton(tr("跳转"), this)) {
    const QString heading = tr("要打开此链接吗？");
    setWindowTitle(heading);
    setModal(true);
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(heading, this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* body = new QLabel(this);
    // The address goes into rich text, so it must be escaped: otherwise an ampersand or angle
    // bracket in it would be read as markup, and the user would see a different address from the
    // one that opens.
    body->setTextFormat(Qt::RichText);
    body->setText(
        tr("是否要前往以下位置？") +
        QStringLiteral("<br><span style=\"color:#1565C0\">%1</span>").arg(url.toHtmlEscaped()));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(_cancel);
    buttons->addWidget(_go);
    layout->addLayout(buttons);
    _cancel->setAccessibleName(tr("取消"));
    _go->setAccessibleName(tr("跳转"));
    // Enter answers no: a key pressed by habit must not leave the document.
    _go->setAutoDefault(false);
    _cancel->setDefault(true);
    _cancel->setFocus();
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_go, &QPushButton::clicked, this, &QDialog::accept);
}

// exec() blocks until the user answers, so the dialog can live on the stack. Escape and closing
// the window give Rejected as well.
void LinkConfirmDialog::openAfterAsking(const QString& url, QWidget* parent) {
    LinkConfirmDialog dialog(url, parent);
    if (dialog.exec() == QDialog::Accepted)
        QDesktopServices::openUrl(QUrl(url));
}
