/*
 * Builds a modal form around one password field. Both buttons only end the dialog with accept or
 * reject; the caller then reads the text through password().
 */
#include "ui/viewer/widgets/password_dialog.h"
#include "ui/common/dialog_heading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(const QString& fileName, bool wrongBefore, QWidget* parent)
    : QDialog(parent)
    , _field(new QLineEdit(this))
    , _error(new QLabel(tr("密码错误"), this))
    , _open(new QPushButton(tr("打开"), this))
    , _cancel(new QPushButton(tr("取消"), this)) {
    const QString title = tr("此文档受密码保护");
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(340);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    auto* heading = dialogHeading(title, this);
    auto* name = new QLabel(fileName, this);
    name->setWordWrap(true);
    // Masks only what is shown: text() still returns the typed characters.
    _field->setEchoMode(QLineEdit::Password);
    _field->setPlaceholderText(tr("密码"));
    _field->setAccessibleName(tr("密码"));
    _error->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    // The label is always created but shows only on a repeated attempt; while hidden it takes no
    // room in the layout.
    _error->setVisible(wrongBefore);
    layout->addWidget(heading);
    layout->addWidget(name);
    layout->addWidget(_field);
    layout->addWidget(_error);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(_cancel);
    buttons->addWidget(_open);
    layout->addLayout(buttons);
    _open->setAccessibleName(tr("打开"));
    _cancel->setAccessibleName(tr("取消"));
    // Enter in the field presses the default button, which accepts the dialog.
    _open->setDefault(true);
    connect(_open, &QPushButton::clicked, this, &QDialog::accept);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    _field->setFocus();
}

// Works after the dialog has closed too, since the field lives as long as the dialog object. An
// empty field gives an empty string, as nothing here checks the input.
QString PasswordDialog::password() const {
    return _field->text();
}
