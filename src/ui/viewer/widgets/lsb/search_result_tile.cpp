/*
 * Draws one row of the result list, either a page header or a line of text with its match
 * highlighted. For a match row, paint asks fitAroundMatch for the context that fits, then draws
 * before, match and after from left to right on one baseline. Every row has the same height, which
 * the list's scroll arithmetic depends on.
 */
#include "ui/viewer/widgets/lsb/search_result_tile.h"

#include "ui/common/app_theme.h"
#include "ui/viewer/vm/search_result_list_model.h"

#include <QPainter>

namespace {

constexpr int kInset = 3;

} // namespace

QSize SearchResultTile::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), SearchResultListModel::kRowHeight};
}

std::pair<QString, QString> SearchResultTile::fitAroundMatch(const QFontMetrics& metrics,
                                                             const QString& before,
                                                             const QString& match,
                                                             const QString& after, int width) {
    if (metrics.horizontalAdvance(before + match + after) <= width)
        return {before, after};
    // With width 200, a match of 40 and 300 on either side, left is 160 and the text before gets
    // 80. If the text before is only 20 wide, it keeps 20 and the text after gets 140. A match
    // wider than the tile leaves 0 for both.
    const int left = std::max(0, width - metrics.horizontalAdvance(match));
    // Context on both sides of the match, as much before it as after it when both are long.
    const int beforeWidth = std::min(metrics.horizontalAdvance(before), left / 2);
    const QString fittedBefore = metrics.elidedText(before, Qt::ElideLeft, beforeWidth);
    // Measured from the elided string, which can be narrower than beforeWidth; the pixels it
    // leaves over go to the text after.
    const int afterWidth = left - metrics.horizontalAdvance(fittedBefore);
    return {fittedBefore, metrics.elidedText(after, Qt::ElideRight, afterWidth)};
}

void SearchResultTile::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    p->save();
    const QRect r = option.rect;
    QFont f = option.font;
    if (index.data(SearchResultListModel::KindRole).toInt() == SearchResultListModel::header) {
        f.setPixelSize(16);
        f.setBold(true);
        p->setFont(f);
        p->setPen(AppTheme::current().onSurface);
        p->drawText(r.adjusted(kInset, 0, -kInset, -10), Qt::AlignLeft | Qt::AlignBottom,
                    index.data(Qt::DisplayRole).toString());
        // This early return needs its own restore to balance the save above.
        p->restore();
        return;
    }
    const ColorScheme& theme = AppTheme::current();
    const bool current = index.data(SearchResultListModel::CurrentRole).toBool();
    if (current)
        p->fillRect(r, theme.secondaryContainer);
    else if (option.state & QStyle::State_HasFocus)
        p->fillRect(r, theme.surfaceContainerHigh);
    // QRect::bottom() is the last pixel row inside the rectangle, so this line fills the lower
    // half of that row and stays within the tile.
    p->fillRect(QRectF(r.left(), r.bottom() + 0.5, r.width(), 0.5), theme.outlineVariant);

    f.setPixelSize(14);
    p->setFont(f);
    const QFontMetrics metrics(f);
    const QRect text = r.adjusted(kInset, kInset, -kInset, -kInset);
    const QString match = index.data(SearchResultListModel::MatchTextRole).toString();
    const auto [before, after] =
        fitAroundMatch(metrics, index.data(SearchResultListModel::BeforeRole).toString(), match,
                       index.data(SearchResultListModel::AfterRole).toString(), text.width());
    // Centres ascent plus descent in the tile: height 30, ascent 13 and descent 3 give 20, so the
    // glyphs span 7 to 23 with 7 free on both sides.
    const int baseline = text.top() + (text.height() + metrics.ascent() - metrics.descent()) / 2;
    int x = text.left();
    const QColor lineText = current ? theme.onSecondaryContainer : theme.onSurface;
    p->setPen(lineText);
    // A match wider than the tile is not elided, so the clip keeps it inside.
    p->setClipRect(text);
    p->drawText(QPoint(x, baseline), before);
    x += metrics.horizontalAdvance(before);
    const int matchWidth = metrics.horizontalAdvance(match);
    p->fillRect(QRect(x, baseline - metrics.ascent(), matchWidth, metrics.height()),
                theme.searchMatch);
    p->setPen(theme.onSearchMatch);
    p->drawText(QPoint(x, baseline), match);
    p->setPen(lineText);
    x += matchWidth;
    p->drawText(QPoint(x, baseline), after);
    p->restore();
}
