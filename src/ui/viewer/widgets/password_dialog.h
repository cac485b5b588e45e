#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the password of an encrypted PDF: "此文档受密码保护", a field "密码", "打开" and
// "取消". After a wrong password it says "密码错误". The password goes only to the engine that
// opens the file; it is never stored.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const QString& fileName, bool wrongBefore, QWidget* parent);

    QString password() const;
    QLineEdit* field() const { return _field; }
    QPushButton* openButton() const { return _open; }
    QPushButton* cancelButton() const { return _cancel; }
    QLabel* errorLabel() const { return _error; }

private:
    QLineEdit* _field;
    QLabel* _error;
    QPushButton* _open;
    QPushButton* _cancel;
};
