/*
 * Paints the rows of the comment list: header rows with a bold title, and comment rows with a
 * small line of author and date above one line of text. The model's KindRole decides which of the
 * two a row is, for its height in sizeHint() as well as for its painting, so both must ask
 * isHeader().
 */
#include "ui/viewer/widgets/lsb/comment_row.h"

#include "ui/common/app_theme.h"
#include "ui/viewer/vm/pdf_comment_list_model.h"

#include <QPainter>

namespace {

constexpr int kInset = 8;

bool isHeader(const QModelIndex& index) {
    return index.data(PdfCommentListModel::KindRole).toInt() == PdfCommentListModel::headerRow;
}

} // namespace

QSize CommentRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {option.rect.width(), isHeader(index) ? kHeaderHeight : kCommentHeight};
}

void CommentRow::paint(QPainter* p, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    // The painter is shared with the view's other rows, so its font and pen must be restored on
    // both ways out, including the early return for headers.
    p->save();
    const ColorScheme& theme = AppTheme::current();
    const QRect r = option.rect;
    // Focus takes precedence over hovering, and the ink below is chosen to match its background.
    if (option.state & QStyle::State_HasFocus)
        p->fillRect(r, theme.secondaryContainer);
    else if (option.state & QStyle::State_MouseOver)
        p->fillRect(r, theme.surfaceContainerHigh);
    const QColor ink =
        option.state & QStyle::State_HasFocus ? theme.onSecondaryContainer : theme.onSurface;
    QFont f = option.font;
    if (isHeader(index)) {
        f.setPixelSize(15);
        f.setBold(true);
        p->setFont(f);
        p->setPen(ink);
        p->drawText(r.adjusted(kInset, 0, -kInset, -6), Qt::AlignLeft | Qt::AlignBottom,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
        return;
    }
    // A divider half a pixel high along the lower edge. QRect::bottom() is the last pixel row: for
    // a row from 0 with height 40 it is 39, so the line fills 39.5 to 40.
    p->fillRect(QRectF(r.left() + kInset, r.bottom() + 0.5, r.width() - 2 * kInset, 0.5),
                theme.outlineVariant);
    const QRect area = r.adjusted(kInset, 6, -kInset, -6);
    // An empty author or date is left out, so the separating dot appears only between two parts.
    QStringList heading;
    for (int role : {PdfCommentListModel::AuthorRole, PdfCommentListModel::DateRole})
        if (const QString part = index.data(role).toString(); !part.isEmpty())
            heading << part;
    f.setPixelSize(11);
    p->setFont(f);
    const QFontMetrics small(f);
    p->setPen(option.state & QStyle::State_HasFocus ? ink : theme.onSurfaceVariant);
    p->drawText(
        QRect(area.left(), area.top(), area.width(), small.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        small.elidedText(heading.join(QStringLiteral(" · ")), Qt::ElideRight, area.width()));
    f.setPixelSize(13);
    p->setFont(f);
    const QFontMetrics big(f);
    // One line: the text's line breaks would cut it at its first.
    const QString text = index.data(PdfCommentListModel::TextRole).toString().simplified();
    p->setPen(ink);
    // The + 1 again allows for bottom() being inclusive: with bottom 33 and a text height of 16,
    // the top is 18 and the text fills rows 18 to 33.
    p->drawText(QRect(area.left(), area.bottom() - big.height() + 1, area.width(), big.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                big.elidedText(text, Qt::ElideRight, area.width()));
    p->restore();
}
