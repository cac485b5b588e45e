#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class PagePreviewCard;
class PageTileRenderer;
class PathChooserField;
class PdfDocument;
class PdfToolRunner;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class ToolResultBar;

// The page extraction form of the "PDF 分割" tab: the chosen PDF's pages as tiles on the left
// (only the tiles in view are rendered); the source file, the page range and the output settings
// on the right. Clicking tiles (Ctrl and Shift as in file managers) writes the range field, and
// a range typed there marks the tiles; "开始提取" writes the pages to a new file, or one file per
// range.
class PDFExtractScreen : public QWidget {
    Q_OBJECT
public:
    static QString tabLabel();

    explicit PDFExtractScreen(QWidget* parent = nullptr);
    ~PDFExtractScreen() override;

    const QList<PagePreviewCard*>& tiles() const { return _tiles; }
    // The pages whose tiles are marked, in page order.
    QList<int> selectedPages() const;
    PathChooserField* selectedFile() const { return _selectedFile; }
    QLineEdit* pageRange() const { return _pageRange; }
    QLabel* rangeError() const { return _rangeError; }
    QLineEdit* outputName() const { return _outputName; }
    QCheckBox* filePerRange() const { return _filePerRange; }
    PathChooserField* saveLocation() const { return _saveLocation; }
    QPushButton* startButton() const { return _start; }
    ToolResultBar* resultBar() const { return _result; }
    PdfToolRunner* runner() const { return _runner; }

private:
    QWidget* _buildPageGrid();
    QWidget* _buildSettings();
    void _openSource(const QString& path);
    void _tileClicked(PagePreviewCard* tile);
    void _rangeEdited(const QString& text);
    void _writeRange();
    void _extract();
    void _updateStart();

    QScrollArea* _scroll = nullptr;
    QWidget* _grid = nullptr;
    QList<PagePreviewCard*> _tiles;
    int _anchor = -1; // where a Shift+click range starts
    std::shared_ptr<PdfDocument> _document;
    PageTileRenderer* _thumbnails = nullptr;
    PdfToolRunner* _runner;
    PathChooserField* _selectedFile = nullptr;
    QLineEdit* _pageRange = nullptr;
    QLabel* _rangeError = nullptr;
    QLineEdit* _outputName = nullptr;
    QCheckBox* _filePerRange = nullptr;
    PathChooserField* _saveLocation = nullptr;
    ToolResultBar* _result = nullptr;
    QPushButton* _start = nullptr;
};
