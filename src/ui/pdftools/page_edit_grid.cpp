/*
 * Shows a page-edit model as a scrollable grid of tiles and turns mouse and keyboard input on the
 * tiles into calls on that model. Input reaches the tiles through an event filter, which calls the
 * model; the model's changed signal then runs _sync, which brings layout, check marks, rotation
 * and focus in line. Tiles are kept by source page, counted from 1, while selection, current page
 * and drop slots are positions in the new order, counted from 0. The model has to be reset to a
 * document's page count before setDocument is given that document, because _sync expects a tile
 * for each page in the order.
 */
#include "ui/pdftools/page_edit_grid.h"

#include "pdf/pdf_document.h"
#include "ui/common/app_theme.h"
#include "ui/pdftools/aspect_grid_layout.h"
#include "ui/pdftools/form_style.h"
#include "ui/pdftools/page_preview_card.h"
#include "ui/pdftools/page_tile_renderer.h"
#include "ui/pdftools/vm/page_edit_view_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The gap is used by the layout, the drop hit test and the marker's placement alike, so they agree
// on where the space between tiles lies.
constexpr int kTileGap = 16;
constexpr qreal kTileAspect = 0.7;
constexpr int kMarkerWidth = 4;

// The bar between two tiles where dragged pages will land.
class DropMarker : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The radius is half the marker's width, which rounds its ends, and the colour is looked up at
    // each paint.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::current().primary);
        p.drawRoundedRect(rect(), kMarkerWidth / 2.0, kMarkerWidth / 2.0);
    }
};

} // namespace

PageEditGrid::PageEditGrid(PageEditViewModel* model, QWidget* parent)
    : QWidget(parent)
    , _model(model)
    , _scroll(FormStyle::scrollArea(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scroll);
    _grid = new QWidget(_scroll);
    auto* layout = new AspectGridLayout(kColumns, kTileGap, kTileAspect, _grid);
    // Room for the selected tile's border; the scroll bar takes its own width.
    layout->setContentsMargins(2, 2, 12, 2);
    _scroll->setWidget(_grid);
    // The marker is a child of the grid but not in its layout, so it can be placed by hand in the
    // tiles' coordinates and scrolls with them.
    _dropMarker = new DropMarker(_grid);
    _dropMarker->hide();
    _thumbnails = new PageTileRenderer(_scroll, this);
    connect(_model, &PageEditViewModel::changed, this, &PageEditGrid::_sync);
}

PageEditGrid::~PageEditGrid() = default;

void PageEditGrid::setDocument(std::shared_ptr<PdfDocument> document) {
    // The renderer was given these tiles, so it is stopped before they are deleted.
    _thumbnails->stop();
    qDeleteAll(_tiles);
    _tiles.clear();
    // Without this, a new document with the same order as the last one, say 1,2,3 after 1,2,3,
    // would look unchanged to _sync and its new tiles would never enter the layout.
    _shownOrder.clear();
    _pressedIndex = -1;
    _dragging = false;
    if (!document)
        return;
    for (int page = 1; page <= document->pageCount(); ++page) {
        auto* tile = new PagePreviewCard(page, _grid);
        tile->installEventFilter(this);
        // A screen reader's press is a plain click.
        connect(tile, &QAbstractButton::clicked, this,
                [this, page] { _model->click(_model->indexOf(page), {}); });
        _tiles.append(tile);
    }
    // The tiles are laid out before the renderer starts, so it begins with their real positions.
    _sync();
    _thumbnails->start(std::move(document), _tiles);
}

PagePreviewCard* PageEditGrid::tile(int page) const {
    return page >= 1 && page <= _tiles.size() ? _tiles[page - 1] : nullptr;
}

// An index outside the order makes value() return 0, for which tile() has no card, so the result
// is null. With the order 3,1,2, index 0 gives page 3 and index 5 gives null.
PagePreviewCard* PageEditGrid::_tileAt(int index) const {
    return tile(_model->order().value(index));
}

void PageEditGrid::_sync() {
    if (_tiles.isEmpty())
        return;
    // Read this before any tile is hidden, because hiding the focused tile takes the focus away
    // from it.
    const bool hadFocus = _grid->isAncestorOf(QApplication::focusWidget());
    const QList<int>& order = _model->order();
    if (order != _shownOrder) {
        QLayout* layout = _grid->layout();
        // Deleting a layout item leaves its widget alone, so the tiles survive and are added again
        // in the new order.
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
        const QSet<int> shown(order.begin(), order.end());
        for (PagePreviewCard* card : std::as_const(_tiles)) {
            card->setVisible(shown.contains(card->pageNumber()));
            // The loop further down visits just the pages in the order, so a removed page's tile
            // must lose its focus policy here.
            card->setFocusPolicy(Qt::NoFocus);
        }
        for (int page : order)
            layout->addWidget(tile(page));
        _shownOrder = order;
        // Place the tiles now, so that focus, scrolling and the renderer see where they are.
        layout->activate();
        _grid->adjustSize();
    }
    const int current = _model->current();
    for (int i = 0; i < order.size(); ++i) {
        PagePreviewCard* card = tile(order[i]);
        const int turn = _model->rotation(order[i]);
        // Selection is asked by position, rotation by source page. setChecked does not emit
        // clicked, so this update does not come back to the model as a click.
        card->setChecked(_model->isSelected(i));
        card->setRotation(turn);
        QStringList name{tr("第 %1 页").arg(order[i])};
        if (card->isChecked())
            name.append(tr("已选中"));
        if (turn)
            name.append(PageEditViewModel::rotationName(turn));
        card->setAccessibleName(name.join(tr("，")));
        // Tab reaches the grid at its current page; the arrows go on from there.
        card->setFocusPolicy(i == current ? Qt::StrongFocus : Qt::NoFocus);
    }
    // The keyboard's page stays in view; a change made elsewhere leaves the scrolling alone.
    if (PagePreviewCard* card = _tileAt(current); card && hadFocus) {
        card->setFocus(Qt::OtherFocusReason);
        _scroll->ensureWidgetVisible(card, 0, 0);
    }
    _thumbnails->refresh();
}

// Returning true keeps an event from the tile. The mouse events listed here are all kept, so the
// button's own press and click handling never sees them.
bool PageEditGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* card = qobject_cast<PagePreviewCard*>(watched);
    if (!card || card->parentWidget() != _grid)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return _keyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
        // The button would click on Space's release; Space toggles here instead.
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Select;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return _mouse(card, event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool PageEditGrid::_keyPressed(const QKeyEvent* key) {
    const int current = _model->current();
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const Qt::KeyboardModifiers extend = modifiers & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = key->key() == Qt::Key_Left ? -1 : 1;
        if (ctrl)
            _model->moveBy(step);
        else
            _model->setCurrent(current + step, extend);
        return true;
    }
    case Qt::Key_Up:
        // In the first row this goes to the first page: from index 2 with 4 columns, max(0, -2) is
        // 0. Down likewise stops at the last page: with 10 pages, index 8 goes to min(9, 12),
        // which is 9.
        _model->setCurrent(std::max(0, current - kColumns), extend);
        return true;
    case Qt::Key_Down:
        _model->setCurrent(std::min(_model->count() - 1, current + kColumns), extend);
        return true;
    case Qt::Key_Home:
        _model->setCurrent(0, extend);
        return true;
    case Qt::Key_End:
        _model->setCurrent(_model->count() - 1, extend);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Select:
        _model->toggle(current);
        return true;
    case Qt::Key_A:
        if (!ctrl)
            return false;
        _model->selectAll();
        return true;
    case Qt::Key_BracketLeft:
        _model->rotate(-90);
        return true;
    case Qt::Key_BracketRight:
        _model->rotate(90);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The grid does not remove pages itself; the receiver of the signal does, and can tell the
        // user when the model refuses.
        Q_EMIT deleteRequested();
        return true;
    default:
        return false;
    }
}

bool PageEditGrid::_mouse(PagePreviewCard* card, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Tile geometries are in the grid's coordinates, so the pointer is mapped to them too. During
    // a drag Qt keeps sending moves to the pressed tile, and the point may lie far outside it.
    const QPoint pos = card->mapTo(_grid, mouse->position().toPoint());
    const int index = _model->indexOf(card->pageNumber());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (mouse->button() != Qt::LeftButton)
            return true;
        _pressedIndex = index;
        _pressPos = pos;
        _dragging = false;
        // Pressing a selected page may start dragging the whole selection.
        _clickOnRelease = mouse->modifiers() == Qt::NoModifier && _model->isSelected(index);
        // The click is put off until release so that a selection of several pages survives the
        // press. Released without a drag, the page is then clicked after all; once a drag starts,
        // the whole group moves.
        if (_clickOnRelease)
            _model->setCurrent(index);
        else
            _model->click(index, mouse->modifiers());
        // Only the current tile accepts focus by policy, so a tile that was not current when
        // pressed is given it explicitly.
        card->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseMove:
        if (_pressedIndex < 0 || !(mouse->buttons() & Qt::LeftButton))
            return true;
        // Once begun, a drag stays one even if the pointer returns to where it started. With a
        // start distance of 10, a move by 6 and 5 pixels counts as 11 and begins it.
        if (!_dragging &&
            (pos - _pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            _dragging = true;
            _clickOnRelease = false;
            _grid->setCursor(Qt::ClosedHandCursor);
        }
        if (_dragging) {
            _showDropMarker(_slotAt(pos));
            // Keeps two gaps, 32 pixels, above and below the pointer in view, so dragging towards
            // an edge scrolls the grid.
            _scroll->ensureVisible(pos.x(), pos.y(), 0, kTileGap * 2);
        }
        return true;
    case QEvent::MouseButtonRelease: {
        if (_pressedIndex < 0 || mouse->button() != Qt::LeftButton)
            return true;
        // The state is copied and cleared before the model is called, since the model's change
        // signal can run other code while the call is still in progress.
        const bool dropped = _dragging;
        const bool click = _clickOnRelease;
        const int pressed = _pressedIndex;
        _pressedIndex = -1;
        _dragging = _clickOnRelease = false;
        _dropMarker->hide();
        _grid->unsetCursor();
        if (dropped)
            _model->move(_slotAt(pos));
        else if (click)
            _model->click(pressed, {});
        return true;
    }
    default:
        return true;
    }
}

// Walks the tiles in order and returns the slot before the first tile whose middle is right of the
// point, or the slot after a row's last tile. With tiles 100 wide at x = 2 and x = 118, a point at
// x = 130 passes the first middle, 51, but not the second, 167, and gives slot 1. The end of a row
// and the start of the next share one slot; a point below the last row gives the count.
int PageEditGrid::_slotAt(QPoint pos) const {
    const int count = _model->count();
    for (int i = 0; i < count; ++i) {
        const QRect r = _tileAt(i)->geometry();
        if (pos.y() >= r.bottom() + kTileGap)
            continue; // a row further down
        if (pos.y() < r.top() - kTileGap || pos.x() < r.center().x())
            return i;
        const bool rowEnds = i + 1 == count || _tileAt(i + 1)->geometry().top() > r.bottom();
        if (rowEnds)
            return i + 1;
    }
    return count;
}

void PageEditGrid::_showDropMarker(int slot) {
    // Before the tile at the slot, or after the last one.
    const bool after = slot >= _model->count();
    // Needs at least one page in the order. For a tile at x = 118, x becomes 110 and the bar
    // covers 108 to 111, the middle of the gap from 102 to 117.
    const QRect r = _tileAt(after ? slot - 1 : slot)->geometry();
    const int x = after ? r.right() + kTileGap / 2 : r.left() - kTileGap / 2;
    _dropMarker->setGeometry(x - kMarkerWidth / 2, r.top(), kMarkerWidth, r.height());
    _dropMarker->show();
    // The tiles are created after the marker and so are stacked above it until it is raised.
    _dropMarker->raise();
}
