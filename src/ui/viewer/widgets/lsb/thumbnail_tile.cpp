/*
 * Paints one thumbnail row: a rounded box holding the page picture and its annotations, with the
 * label below. boxIn places the box in the row and pageIn fits the page into the box. The layers
 * are drawn from back to front, with the borders after the clip is lifted.
 */
#include "ui/viewer/widgets/lsb/thumbnail_tile.h"

#include "ui/common/app_theme.h"
#include "ui/viewer/vm/thumbnail_list_model.h"
#include "ui/viewer/widgets/lsb/thumbnail_annotations.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor blue(double opacity) {
    QColor c(0xFF007AFFu);
    c.setAlphaF(opacity);
    return c;
}

} // namespace

QSize ThumbnailTile::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

QRectF ThumbnailTile::boxIn(const QRect& row) {
    return QRectF(row.left() + kSpace, row.top() + kSpace, row.width() - 2 * kSpace, kBoxHeight);
}

QRectF ThumbnailTile::pageIn(const QRectF& box, const QSizeF& pageSize) {
    // Without a usable size there is no aspect ratio to keep, so the page fills the box.
    if (pageSize.isEmpty())
        return box;
    // A 600 by 800 page in a 150 by 100 box is scaled by 0.125 to 75 by 100 and centred, leaving
    // 37.5 on either side.
    const QSizeF fitted = pageSize.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void ThumbnailTile::paint(QPainter* p, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boxIn(option.rect);
    const bool highlighted = index.data(ThumbnailListModel::HighlightedRole).toBool();

    // Soft shadow (black at 3 %, 2 below), then the box with its hairline border.
    for (int i = 4; i >= 1; --i)
        p->fillPath(
            [&] {
                // Each pass is one pixel larger than the next on every side. The four overlap near
                // the box, adding up to about 8 of 255, or 3 %, and thin out to a single layer at
                // the edge.
                QPainterPath path;
                path.addRoundedRect(box.translated(0, 2).adjusted(-i, -i, i, i), 8 + i, 8 + i);
                return path;
            }(),
            QColor(0, 0, 0, 2));
    QPainterPath outline;
    outline.addRoundedRect(box, 8, 8);
    p->fillPath(outline, AppTheme::current().surfaceContainerLow);

    // Keeps the page and its annotations inside the rounded corners, one pixel in from the box
    // edge.
    QPainterPath clip;
    clip.addRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
    p->setClipPath(clip);
    const QSizeF pageSize = index.data(ThumbnailListModel::PageSizeRole).toSizeF();
    const QRectF page = pageIn(box.adjusted(1, 1, -1, -1), pageSize);
    // The white sheet stands in until the page's image is there, and annotations are painted over
    // it either way.
    p->fillRect(page, Qt::white);
    const QImage image = index.data(ThumbnailListModel::ImageRole).value<QImage>();
    if (!image.isNull())
        p->drawImage(page, image);
    if (_annotations)
        _annotations->paint(*p, index.data(ThumbnailListModel::PageRole).toInt(), pageSize, page);
    // The borders and the label reach outside the clip, so it has to go first.
    p->setClipping(false);
    p->setPen(QPen(QColor(0, 0, 0, 26), 1));
    p->setBrush(Qt::NoBrush);
    // Insetting by half a pixel puts the one-pixel pen wholly inside the box edge.
    p->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (highlighted) {
        p->setPen(QPen(blue(0.6), 2));
        p->setBrush(blue(0.1));
        p->drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
    }
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(blue(0.9), 1, Qt::DashLine));
        p->setBrush(Qt::NoBrush);
        // The focus ring lies 3 outside the box, so it stays distinct from the highlight drawn
        // inside when a row has both.
        p->drawRoundedRect(box.adjusted(-3, -3, 3, 3), 9, 9);
    }

    QFont f = option.font;
    f.setPixelSize(12);
    p->setFont(f);
    p->setPen(highlighted ? blue(0.8) : AppTheme::current().onSurface);
    p->drawText(QRectF(box.left(), box.bottom() + 4, box.width(), 20),
                Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    p->restore();
}
