#pragma once

#include <QWidget>

class FileListView;
class PDFMergeViewModel;
class PathChooserField;
class QLabel;
class QPushButton;

// The merge form of the "PDF 合并" tab: the reorderable file list on the left, the output
// settings and the summary of the list on the right. It collects input only; nothing is merged.
class PDFMergeScreen : public QWidget {
    Q_OBJECT
public:
    static const QString tabLabel;

    explicit PDFMergeScreen(QWidget* parent = nullptr);

    FileListView* fileList() const { return _fileList; }
    PathChooserField* saveLocation() const { return _saveLocation; }

private:
    QWidget* _buildFileList();
    QWidget* _buildSettings();
    QWidget* _buildInfoItem(const QString& label, QLabel* value);
    void _refreshSummary();

    PDFMergeViewModel* _model;
    FileListView* _fileList = nullptr;
    PathChooserField* _saveLocation = nullptr;
    QLabel* _fileCount = nullptr;
    QLabel* _pageCount = nullptr;
    QLabel* _totalSize = nullptr;
    QLabel* _mergedSize = nullptr;
    QPushButton* _start = nullptr;
};
