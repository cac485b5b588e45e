#pragma once

#include <QWidget>

class FileListView;
class PDFMergeViewModel;
class PathChooserField;
class PdfToolRunner;
class QLabel;
class QLineEdit;
class QPushButton;
class ToolResultBar;

// The merge form of the "PDF 合并" tab: the reorderable list of files to merge on the left
// (added with "添加文件" or by dropping them), the output settings and the summary of the list on
// the right; "开始合并" writes the merged file.
class PDFMergeScreen : public QWidget {
    Q_OBJECT
public:
    static QString tabLabel();

    explicit PDFMergeScreen(QWidget* parent = nullptr);

    PDFMergeViewModel* model() const { return _model; }
    FileListView* fileList() const { return _fileList; }
    QLineEdit* outputName() const { return _outputName; }
    PathChooserField* saveLocation() const { return _saveLocation; }
    QPushButton* startButton() const { return _start; }
    ToolResultBar* resultBar() const { return _result; }
    PdfToolRunner* runner() const { return _runner; }

    // Adds the files as "添加文件" and drops do.
    void addFiles(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* _buildFileList();
    QWidget* _buildSettings();
    QWidget* _buildInfoItem(const QString& label, QLabel* value);
    void _refreshSummary();
    void _merge();

    PDFMergeViewModel* _model;
    PdfToolRunner* _runner;
    FileListView* _fileList = nullptr;
    QLineEdit* _outputName = nullptr;
    PathChooserField* _saveLocation = nullptr;
    ToolResultBar* _result = nullptr;
    QLabel* _fileCount = nullptr;
    QLabel* _pageCount = nullptr;
    QLabel* _totalSize = nullptr;
    QLabel* _mergedSize = nullptr;
    QPushButton* _start = nullptr;
};
