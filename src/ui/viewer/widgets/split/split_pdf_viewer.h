#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QSplitter;
class QToolButton;
class ReaderViewModel;

// The reader's split view: a header bar (pick or change the second document, its name, close)
// above two panes, the tab's own PDF view on the left and the second document on the right (a
// read-only PDF, a Markdown file, or a prompt). The main view is moved in, not made again, so
// its document, search, overlays and selection stay as they are; takeMainView() hands it back.
class SplitPdfViewer : public QWidget {
    Q_OBJECT
public:
    // Asks the user for a file; nothing when cancelled.
    using FilePicker = std::function<std::optional<QString>(QWidget* parent)>;

    // The model belongs to the reader tab and outlives the view; `mainView` is reparented into
    // the left pane.
    SplitPdfViewer(ReaderViewModel* reader, QWidget* mainView, QWidget* parent = nullptr);
    ~SplitPdfViewer() override;

    // Takes the main view out of the left pane (without a parent) for the caller to place.
    QWidget* takeMainView();
    QSplitter* splitter() const { return _splitter; }
    // What the right pane shows now.
    QWidget* secondPane() const { return _second; }

    // Qt's own file dialog (not the platform's), so that it can be driven through the
    // accessibility tree; replaceable for tests.
    static std::optional<QString> pickWithDialog(QWidget* parent);
    void setFilePicker(FilePicker picker) { _picker = std::move(picker); }

    void _selectSecondDocument();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _refresh();
    QWidget* _buildSelectDocumentPrompt();
    QWidget* _buildSecondDocumentViewer(const QString& path);

    ReaderViewModel* _reader;
    QPointer<QWidget> _mainView;
    QSplitter* _splitter;
    QToolButton* _pick;
    QLabel* _typeIcon;
    QLabel* _name;
    QToolButton* _close;
    QWidget* _second = nullptr;
    std::optional<QString> _shownPath;
    bool _sized = false;
    FilePicker _picker = &SplitPdfViewer::pickWithDialog;
};
