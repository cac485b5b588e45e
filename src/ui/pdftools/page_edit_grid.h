#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

#include <memory>

class PageEditViewModel;
class PagePreviewCard;
class PageTileRenderer;
class PdfDocument;
class QKeyEvent;
class QMouseEvent;
class QScrollArea;

// The page-edit form's thumbnails: the model's pages as tiles in their new order and turned as
// the model says (only the tiles in view are rendered). Clicks select as in file managers and a
// drag moves the selected pages to where they are dropped; only the current page's tile takes
// the keyboard focus: arrows move it (Shift extends the selection), Space toggles it, Ctrl+A
// selects all, Ctrl+Left/Right move the pages, "[" and "]" turn them left and right, and Delete
// asks for their removal through deleteRequested().
class PageEditGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    explicit PageEditGrid(PageEditViewModel* model, QWidget* parent = nullptr);
    ~PageEditGrid() override;

    // Makes one tile per page of `document` (none for null); the model is reset by the caller.
    void setDocument(std::shared_ptr<PdfDocument> document);
    // The tile of a source page (hidden while the page is removed), null when there is none.
    PagePreviewCard* tile(int page) const;
    QScrollArea* scrollArea() const { return _scroll; }

Q_SIGNALS:
    void deleteRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _sync();
    bool _keyPressed(const QKeyEvent* key);
    bool _mouse(PagePreviewCard* tile, QEvent* event);
    // The drop position (0 to count) for a point in the grid's coordinates.
    int _slotAt(QPoint pos) const;
    void _showDropMarker(int slot);
    PagePreviewCard* _tileAt(int index) const;

    PageEditViewModel* _model;
    QScrollArea* _scroll;
    QWidget* _grid;
    QWidget* _dropMarker;
    PageTileRenderer* _thumbnails;
    QList<PagePreviewCard*> _tiles; // by source page
    QList<int> _shownOrder;         // the source pages the layout holds, in order
    int _pressedIndex = -1;
    bool _clickOnRelease =
        false; // a plain press on a selected page: select it alone unless dragged
    bool _dragging = false;
    QPoint _pressPos;
};
