#pragma once

#include "ui/viewer/vm/pdf_comment_list_model.h"

#include <QPointer>
#include <QWidget>

class PdfViewController;
class QLabel;
class QListView;
class QStackedLayout;

// The left panel's list of the comments in the document ("批注"): page headers and one row per
// comment, filled in as the pages are read. Enter or a click on a comment goes to its annotation
// and shows its popup there; on a page header it goes to the page; Escape closes the popup. A
// document without comments says so once every page is read.
class CommentsPanel : public QWidget {
    Q_OBJECT
public:
    // The controller belongs to the reader tab and outlives the panel.
    explicit CommentsPanel(PdfViewController* controller, QWidget* parent = nullptr);

    QListView* list() const { return _list; }
    QLabel* emptyNote() const { return _empty; }
    // Null until the document is open.
    PdfCommentListModel* model() const { return _model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _attach();
    void _refresh();
    void _activate(int row);

    PdfViewController* _controller;
    QPointer<PdfCommentListModel> _model;
    QStackedLayout* _stack;
    QListView* _list;
    QLabel* _empty;
};
