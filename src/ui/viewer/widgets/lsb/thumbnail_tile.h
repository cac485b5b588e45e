#pragma once

#include <QStyledItemDelegate>

class ThumbnailAnnotations;

// Paints one row of the thumbnail list: the page fitted and centred in a 200-high rounded box
// with a thin border and a soft shadow, the blue highlight over it when the page is being read,
// and "第 N 页" below. A page whose bitmap has not arrived yet shows as blank paper. The page's
// strokes and markers lie over it, as the page view shows them.
class ThumbnailTile : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 256; // 240 and 8 of space above and below
    static constexpr int kSpace = 8;
    static constexpr int kBoxHeight = 200;

    // The annotations (null: none) outlive the tile.
    ThumbnailTile(ThumbnailAnnotations* annotations, QObject* parent)
        : QStyledItemDelegate(parent)
        , _annotations(annotations) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The box of a row, and the page fitted and centred inside it.
    static QRectF boxIn(const QRect& row);
    static QRectF pageIn(const QRectF& box, const QSizeF& pageSize);

private:
    ThumbnailAnnotations* _annotations;
};
