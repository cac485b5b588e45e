#pragma once

#include <QDialog>

#include <functional>

class AnnotationExportViewModel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class ToolResultBar;

// "导出带批注的 PDF": where the copy goes (beside the book by default, "浏览…" to choose), the
// check box "合并到页面", "导出" and "关闭", and under them the progress and the outcome with a
// way to open the copy or its folder. Asks before replacing a file.
class AnnotationExportDialog : public QDialog {
    Q_OBJECT
public:
    AnnotationExportDialog(AnnotationExportViewModel* model, QWidget* parent);

    QLineEdit* pathField() const { return _path; }
    QCheckBox* flattenBox() const { return _flatten; }
    QPushButton* exportButton() const { return _export; }
    ToolResultBar* result() const { return _result; }

    // Asks whether to replace an existing file; tests answer without a dialog.
    using ReplaceQuestion = std::function<bool(QWidget* parent, const QString& path)>;
    static void setReplaceQuestion(ReplaceQuestion question);

private:
    void _browse();
    void _start();

    AnnotationExportViewModel* _model;
    QLineEdit* _path;
    QCheckBox* _flatten;
    QPushButton* _export;
    ToolResultBar* _result;
};
