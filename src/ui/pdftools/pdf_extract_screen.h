#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class PagePreviewCard;
class PathChooserField;
class QButtonGroup;
class QLineEdit;

// The page extraction form of the "PDF 分割" tab: numbered page tiles to pick from on the left;
// the source file, the page range and the output settings on the right. It collects input only:
// the range is neither parsed nor checked and nothing is extracted.
class PDFExtractScreen : public QWidget {
    Q_OBJECT
public:
    static const QString tabLabel;

    explicit PDFExtractScreen(QWidget* parent = nullptr);

    const QList<int>& pages() const { return _pages; }
    std::optional<int> selectedPageIndex() const;
    const QList<PagePreviewCard*>& tiles() const { return _tiles; }
    PathChooserField* selectedFile() const { return _selectedFile; }
    QLineEdit* pageRange() const { return _pageRange; }
    PathChooserField* saveLocation() const { return _saveLocation; }

private:
    QWidget* _buildPageGrid();
    QWidget* _buildSettings();

    QList<int> _pages;
    QList<PagePreviewCard*> _tiles;
    QButtonGroup* _tileGroup;
    PathChooserField* _selectedFile = nullptr;
    QLineEdit* _pageRange = nullptr;
    PathChooserField* _saveLocation = nullptr;
};
