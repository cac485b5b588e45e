/*
 * Keeps the list at the page being read and tells the model which rows need bitmaps. Model resets
 * and reader changes lead to _scrollToCurrentPage, which moves the scroll bar at once or through
 * the animation. The bar's movement comes back through scrollContentsBy, which notes the direction
 * and starts the render timer. Resizing, showing and resets start the same timer, so a burst of
 * events ends in one _render. Rows count from 0 and pages from 1.
 */
#include "ui/viewer/widgets/lsb/thumbnail_view.h"

#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/thumbnail_list_model.h"
#include "ui/viewer/widgets/lsb/thumbnail_accessible.h"
#include "ui/viewer/widgets/lsb/thumbnail_annotations.h"
#include "ui/viewer/widgets/lsb/thumbnail_tile.h"

#include <QScrollBar>
#include <QVariantAnimation>

ThumbnailView::ThumbnailView(ReaderViewModel* reader, const MarkerViewModel* marker,
                             QWidget* parent)
    : QListView(parent)
    , _reader(reader)
    , _model(new ThumbnailListModel(reader, this))
    , _annotations(new ThumbnailAnnotations(
          marker, reader, [this] { viewport()->update(); }, this))
    , _scroll(new QVariantAnimation(this)) {
    installThumbnailAccessibility();
    setObjectName(QStringLiteral("thumbnailPanel"));
    setAccessibleName(tr("缩略图"));
    setModel(_model);
    setItemDelegate(new ThumbnailTile(_annotations, this));
    // The row arithmetic in _scrollToCurrentPage and _render relies on equal heights.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the bar's value a pixel offset; counted in items, it could not be divided by
    // kRowHeight.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);

    _scroll->setDuration(300);
    _scroll->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { verticalScrollBar()->setValue(v.toInt()); });
    _renderTimer.setSingleShot(true);
    _renderTimer.setInterval(0);
    connect(&_renderTimer, &QTimer::timeout, this, &ThumbnailView::_render);
    connect(_model, &QAbstractItemModel::modelReset, this, [this] {
        // Page numbers start at 1, so 0 lets the new list scroll even to the page the old one was
        // at.
        _lastScrolledPage = 0;
        _scheduleRendering();
        _scrollToCurrentPage(_reader->currentBook->lastReadPage, _model->rowCount());
    });
    connect(reader, &ReaderViewModel::changed, this, [this] {
        _scrollToCurrentPage(_reader->currentBook->lastReadPage, _model->rowCount());
    });
    const auto go = [this](const QModelIndex& index) {
        _reader->controller()->goToPage(index.data(ThumbnailListModel::PageRole).toInt());
    };
    connect(this, &QListView::clicked, this, go);
    connect(this, &QListView::activated, this, go);
}

void ThumbnailView::_scrollToCurrentPage(int page, int total) {
    // A change that leaves the page as it was must not undo the user's own scrolling.
    if (page <= 0 || page > total || page == _lastScrolledPage)
        return;
    _lastScrolledPage = page;
    executeDelayedItemsLayout(); // the scroll range of rows just added
    // Page 10 starts at 9 * 256 = 2304; the last pages stop at the end of the range.
    const int target =
        std::clamp((page - 1) * ThumbnailTile::kRowHeight, 0, verticalScrollBar()->maximum());
    if (!isVisible()) {
        verticalScrollBar()->setValue(target);
        return;
    }
    // A slide under way is cut off, and the new one starts where the bar stands now.
    _scroll->stop();
    _scroll->setStartValue(verticalScrollBar()->value());
    _scroll->setEndValue(target);
    _scroll->start();
}

void ThumbnailView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    _scheduleRendering();
}

void ThumbnailView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    _scrollToCurrentPage(_reader->currentBook->lastReadPage, _model->rowCount());
    _scheduleRendering();
}

void ThumbnailView::hideEvent(QHideEvent* event) {
    QListView::hideEvent(event);
    // A closed panel holds no bitmaps.
    _model->setWantedRows(0, -1, 0, -1);
    // Last before first, the empty range again, here in page numbers.
    _annotations->keepPages(1, 0);
}

void ThumbnailView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // Content moving down (dy > 0) means the list goes towards its start.
    if (dy != 0)
        _scrollingUp = dy > 0;
    _scheduleRendering();
}

void ThumbnailView::_scheduleRendering() {
    if (!_renderTimer.isActive())
        _renderTimer.start();
}

void ThumbnailView::_render() {
    // The timer can fire after hideEvent and would ask again for the bitmaps just given up.
    if (!isVisible() || _model->rowCount() == 0)
        return;
    const QRect row(0, 0, viewport()->width(), ThumbnailTile::kRowHeight);
    _model->setBox(ThumbnailTile::boxIn(row).adjusted(1, 1, -1, -1).size(), devicePixelRatioF());
    const int h = ThumbnailTile::kRowHeight;
    const int top = verticalScrollBar()->value();
    // With top 1280 and a viewport 600 high, first is 5, last is 1880 / 256 = 7 and screen is 3:
    // rows 5 to 10 are wanted going down, 2 to 7 going up.
    const int first = top / h;
    const int last = (top + viewport()->height()) / h;
    const int screen = last - first + 1;
    // One screen ahead in the direction the list moves.
    const int from = _scrollingUp ? first - screen : first;
    const int to = _scrollingUp ? last : last + screen;
    _model->setWantedRows(first, last, from, to);
    _annotations->keepPages(from + 1, to + 1);
}
