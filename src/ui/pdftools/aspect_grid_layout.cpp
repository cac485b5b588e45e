/*
 * Arranges items in a grid whose tile width follows from the width on offer and whose tile height
 * follows from the tile width. heightForWidth() and setGeometry() both use _tileWidth() and the
 * same rounding, so the height announced is the height the rows fill. The layout owns its items
 * until takeAt() hands one back.
 */
#include "ui/pdftools/aspect_grid_layout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

AspectGridLayout::AspectGridLayout(int columns, int spacing, qreal aspectRatio, QWidget* parent)
    : QLayout(parent)
    , _columns(columns)
    , _gap(spacing)
    , _aspect(aspectRatio) {
    setContentsMargins(0, 0, 0, 0);
}

AspectGridLayout::~AspectGridLayout() {
    // Deletes the layout items, which QLayout leaves to its subclasses.
    qDeleteAll(_items);
}

void AspectGridLayout::addItem(QLayoutItem* item) {
    _items << item;
    invalidate();
}

QLayoutItem* AspectGridLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? _items[index] : nullptr;
}

QLayoutItem* AspectGridLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = _items.takeAt(index);
    invalidate();
    return item;
}

int AspectGridLayout::_tileWidth(int width) const {
    const QMargins m = contentsMargins();
    // Gaps lie only between columns. Width 620 with 3 columns, a gap of 10 and no margins leaves
    // 600, so 200 per tile.
    const int inner = width - m.left() - m.right() - _gap * (_columns - 1);
    return std::max(0, inner / _columns);
}

int AspectGridLayout::heightForWidth(int width) const {
    if (_items.isEmpty())
        return 0;
    // Rounds up so that a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count() + _columns - 1) / _columns;
    const int tileHeight = int(std::lround(_tileWidth(width) / _aspect));
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + rows * tileHeight + (rows - 1) * _gap;
}

QSize AspectGridLayout::sizeHint() const {
    constexpr int kPreferredTileWidth = 200;
    const QMargins m = contentsMargins();
    const int width = m.left() + m.right() + _columns * kPreferredTileWidth + (_columns - 1) * _gap;
    return {width, heightForWidth(width)};
}

QSize AspectGridLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    // Tiles may shrink to nothing, so only margins and gaps count here.
    return {m.left() + m.right() + (_columns - 1) * _gap, 0};
}

void AspectGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int tileWidth = _tileWidth(rect.width());
    const int tileHeight = int(std::lround(tileWidth / _aspect));
    for (int i = 0; i < count(); ++i) {
        const int row = i / _columns, column = i % _columns;
        _items[i]->setGeometry(QRect(area.left() + column * (tileWidth + _gap),
                                     area.top() + row * (tileHeight + _gap), tileWidth,
                                     tileHeight));
    }
}
