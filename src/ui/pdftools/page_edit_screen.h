#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class PageEditGrid;
class PageEditViewModel;
class PathChooserField;
class PdfDocument;
class PdfToolRunner;
class QLabel;
class QLineEdit;
class QPushButton;
class ToolResultBar;

// The "页面编辑" form: the chosen PDF's pages as tiles on the left, to select, turn, remove and
// drag into a new order; on the right the source file, the same edit as typed fields (the new
// page order, and the pages turned by each angle) and the output settings. The tiles and the
// fields follow each other; "开始处理" writes the pages as the tiles show them to a new file.
class PageEditScreen : public QWidget {
    Q_OBJECT
public:
    static QString tabLabel();

    explicit PageEditScreen(QWidget* parent = nullptr);
    ~PageEditScreen() override;

    PageEditViewModel* model() const { return _model; }
    PageEditGrid* grid() const { return _grid; }
    PathChooserField* selectedFile() const { return _selectedFile; }
    QLineEdit* orderField() const { return _order; }
    // The field of the pages turned clockwise by `degrees` (90, 180 or 270).
    QLineEdit* rotationField(int degrees) const;
    QLabel* fieldError() const { return _fieldError; }
    QLineEdit* outputName() const { return _outputName; }
    PathChooserField* saveLocation() const { return _saveLocation; }
    QPushButton* startButton() const { return _start; }
    ToolResultBar* resultBar() const { return _result; }
    PdfToolRunner* runner() const { return _runner; }

private:
    QWidget* _buildToolbar();
    QWidget* _buildSettings();
    QLineEdit* _field(const QString& caption, const QString& hint, QWidget* panel);
    void _openSource(const QString& path);
    void _fieldEdited(QLineEdit* field);
    void _syncFields();
    void _remove();
    void _run();
    void _updateStart();

    PageEditViewModel* _model;
    PdfToolRunner* _runner;
    PageEditGrid* _grid = nullptr;
    std::shared_ptr<PdfDocument> _document;
    QList<QPushButton*> _pageActions; // enabled while there are pages
    PathChooserField* _selectedFile = nullptr;
    QLineEdit* _order = nullptr;
    QList<QLineEdit*> _rotations;  // in the order of PageEditViewModel::kTurns
    QLineEdit* _editing = nullptr; // the field being typed in, which the model does not rewrite
    QLabel* _fieldError = nullptr;
    QLineEdit* _outputName = nullptr;
    PathChooserField* _saveLocation = nullptr;
    ToolResultBar* _result = nullptr;
    QPushButton* _start = nullptr;
};
