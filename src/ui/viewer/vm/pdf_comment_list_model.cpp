/*
 * Flattens the store's comments into rows that are only ever appended. A row holds just a page
 * number and a position on that page, and the comment itself is looked up in the store each time
 * it is asked for. Every pageRead signal runs _follow(), which lists the pages now read without a
 * gap and sends updated() when rows came or the last page was reached.
 */
#include "ui/viewer/vm/pdf_comment_list_model.h"

#include "ui/viewer/vm/pdf_comment_store.h"

PdfCommentListModel::PdfCommentListModel(PdfCommentStore* store, QObject* parent)
    : QAbstractListModel(parent)
    , _store(store) {
    connect(_store, &PdfCommentStore::pageRead, this, &PdfCommentListModel::_follow);
    // Pages read before this model existed send no further signal, so they are listed here; with a
    // store that is already complete, this call does all the listing.
    _follow();
    _store->readAll();
}

int PdfCommentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

const PdfComment* PdfCommentListModel::comment(int row) const {
    if (row < 0 || row >= _rows.size() || _rows[row].index < 0 || !_store)
        return nullptr;
    // Fetched anew on every call, because the store's list may move when another page is read.
    const QList<PdfComment>* comments = _store->comments(_rows[row].page);
    return comments && _rows[row].index < comments->size() ? &comments->at(_rows[row].index)
                                                           : nullptr;
}

QVariant PdfCommentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Row& row = _rows[index.row()];
    if (role == KindRole)
        return row.index < 0 ? headerRow : commentRow;
    if (role == PageRole)
        return row.page;
    if (row.index < 0)
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole
                   ? QVariant(tr("第 %1 页").arg(row.page))
                   : QVariant();
    const PdfComment* c = comment(index.row());
    if (!c)
        return {};
    switch (role) {
    case AuthorRole:
        return c->author;
    case DateRole:
        return commentDateText(c->date);
    case TextRole:
        return c->text;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QStringList parts;
        for (const QString& part : {c->author, commentDateText(c->date), c->text})
            if (!part.isEmpty())
                parts << part;
        return parts.join(QStringLiteral(" · "));
    }
    case Qt::ToolTipRole:
        return c->text;
    default:
        return {};
    }
}

Qt::ItemFlags PdfCommentListModel::flags(const QModelIndex& index) const {
    // A header keeps only ItemIsEnabled, so it cannot be selected as a comment row can.
    if (data(index, KindRole).toInt() == headerRow)
        return Qt::ItemIsEnabled;
    return QAbstractListModel::flags(index);
}

bool PdfCommentListModel::isComplete() const {
    return !_store || _listedPages == _store->pageCount();
}

bool PdfCommentListModel::isEmptyDocument() const {
    return isComplete() && _rows.isEmpty();
}

void PdfCommentListModel::_follow() {
    if (!_store)
        return;
    const int upTo = _store->pagesReadInOrder();
    QList<Row> added;
    // One read can close a gap: with pages 1, 2 and 4 read, the arrival of page 3 lists 3 and 4 in
    // one batch.
    for (int page = _listedPages + 1; page <= upTo; ++page) {
        const QList<PdfComment>* comments = _store->comments(page);
        if (!comments || comments->isEmpty())
            continue;
        added << Row{page, -1};
        for (int i = 0; i < comments->size(); ++i)
            added << Row{page, i};
    }
    // True only in the call that reaches the last page, so updated() goes out even when the last
    // pages add no rows.
    const bool finished = upTo != _listedPages && upTo == _store->pageCount();
    _listedPages = upTo;
    if (!added.isEmpty()) {
        beginInsertRows({}, int(_rows.size()), int(_rows.size() + added.size() - 1));
        _rows << added;
        endInsertRows();
    }
    if (!added.isEmpty() || finished)
        Q_EMIT updated();
}
