#pragma once

#include <QDialog>
#include <QUrl>

class QPushButton;

// Asks before a link leaves the document: "取消" or "跳转". Clicking outside does not close it;
// closing it without an answer, or pressing Enter, counts as "取消".
class LinkConfirmDialog : public QDialog {
    Q_OBJECT
public:
    LinkConfirmDialog(const QString& url, QWidget* parent);
    // Asks, then hands the address to the system.
    static void openAfterAsking(const QString& url, QWidget* parent);

    QPushButton* cancelButton() const { return _cancel; }
    QPushButton* goButton() const { return _go; }

private:
    QPushButton* _cancel;
    QPushButton* _go;
};
