#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the search result list: a page header ("第 N 页", bold, at the bottom left)
// or a match tile: the line around the match with the match on yellow, the current match on the
// selection colour. A line wider than the tile is cut at both ends so that the match stays in
// view. Tile text is always plain text.
class SearchResultTile : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The three pieces fitted into `width` pixels: when the whole line does not fit, the text
    // before the match keeps its end and the text after it its start, each elided with "…".
    static std::pair<QString, QString> fitAroundMatch(const QFontMetrics& metrics,
                                                      const QString& before, const QString& match,
                                                      const QString& after, int width);
};
