#pragma once

#include "ui/pdftools/vm/pdf_merge_view_model.h"

#include <QFrame>

class QToolButton;

// One entry of the merge list: a drag handle, a file icon, the name above the size and page
// count, and a delete button. The list around it does the dragging and the keyboard moves.
class FileItem : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit FileItem(const PDFFile& file, QWidget* parent = nullptr);

    const QString& fileName() const { return _name; }
    const QString& path() const { return _path; }
    QToolButton* deleteButton() const { return _delete; }

Q_SIGNALS:
    void deleteRequested(const QString& path);

private:
    QString _name;
    QString _path;
    QToolButton* _delete;
};
