#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

struct PdfComment;
class PdfCommentStore;

// The document's comments as a list: a header row for every page that has any ("第 N 页")
// followed by one row per comment on it, in the file's order. Rows are appended as the store
// reads the pages in order; the list asks the store to read them all. UI thread only.
class PdfCommentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // Kind
        PageRole,                    // the row's page number
        AuthorRole,                  // a comment row's author, date (as shown) and text
        DateRole,
        TextRole,
    };
    enum Kind { headerRow, commentRow };

    // The store belongs to the reader tab's document and outlives the model.
    explicit PdfCommentListModel(PdfCommentStore* store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The comment of a row; null for a header or a row that is not there. Valid as the store's
    // lists are: copy what is kept.
    const PdfComment* comment(int row) const;
    // Every page is read and none has a comment.
    bool isEmptyDocument() const;
    bool isComplete() const;

Q_SIGNALS:
    // Rows were added, or the reading finished.
    void updated();

private:
    struct Row {
        int page = 0;
        int index = -1; // in the page's comments; -1 for its header
    };
    void _follow();

    QPointer<PdfCommentStore> _store;
    QList<Row> _rows;
    int _listedPages = 0; // pages 1.._listedPages have their rows
};
