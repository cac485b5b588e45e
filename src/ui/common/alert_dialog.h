#pragma once

#include <QDialog>

class QPushButton;

// A modal alert in the style of the system's own: a title, a message and one default "确定"
// button, which is the only way to close it.
class AlertDialog : public QDialog {
    Q_OBJECT
public:
    AlertDialog(const QString& title, const QString& message, QWidget* parent);

    // Opens an alert over `parent`'s window without blocking; it deletes itself when closed.
    static AlertDialog* showAlert(QWidget* parent, const QString& title, const QString& message);

    QString title() const { return _title; }
    QString message() const { return _message; }
    QPushButton* okButton() const { return _ok; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString _title;
    QString _message;
    QPushButton* _ok;
};
