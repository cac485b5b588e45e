#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the comment list: a page header ("第 N 页", bold) or a comment: its author
// and date on a small line over the first line of its text, elided to the panel's width. The row
// with the keyboard focus is tinted. Text is always plain text.
class CommentRow : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 34;
    static constexpr int kCommentHeight = 50;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
