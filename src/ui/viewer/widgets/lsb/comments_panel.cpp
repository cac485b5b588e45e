/*
 * Switches a stack between a document's comment list and a note that it has none. The list model
 * is made as soon as the controller has a comment store, either at construction or on its ready
 * signal. From then on each updated signal of the model decides again which of the two widgets is
 * shown. Clicks, activation and Escape in the list become calls on the controller, which does the
 * navigating.
 */
#include "ui/viewer/widgets/lsb/comments_panel.h"

#include "ui/common/app_theme.h"
#include "ui/common/plain_label.h"
#include "ui/viewer/vm/pdf_comment_list_model.h"
#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/lsb/comment_row.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStackedLayout>

CommentsPanel::CommentsPanel(PdfViewController* controller, QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
    , _stack(new QStackedLayout(this))
    , _list(new QListView(this))
    , _empty(new QLabel(tr("此文档没有批注"), this)) {
    _list->setItemDelegate(new CommentRow(_list));
    _list->setAccessibleName(tr("批注"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setMouseTracking(true);
    _list->viewport()->setAutoFillBackground(false);
    _empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _empty->setContentsMargins(16, 24, 16, 24);
    followTextColor(_empty, AppTheme::role(&ColorScheme::onSurfaceVariant));
    _stack->addWidget(_list);
    _stack->addWidget(_empty);
    _list->installEventFilter(this);
    connect(_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { _activate(index.row()); });
    connect(_list, &QListView::activated, this,
            [this](const QModelIndex& index) { _activate(index.row()); });
    connect(_controller, &PdfViewController::ready, this, &CommentsPanel::_attach);
    // The store may exist already when the panel is built, so attaching is tried at once; without
    // one this does nothing and ready tries again.
    _attach();
}

bool CommentsPanel::eventFilter(QObject* watched, QEvent* event) {
    // Escape is swallowed only if closeComment() reports true; otherwise the key goes on to its
    // usual handling.
    if (watched == _list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && _controller->closeComment())
        return true;
    return QWidget::eventFilter(watched, event);
}

void CommentsPanel::_attach() {
    PdfCommentStore* store = _controller->comments();
    // The model is a child of the store it reads, so its parent tells whether it already serves
    // this store.
    if (!store || (_model && _model->parent() == store))
        return;
    // A document opened again in the same tab brings a store of its own.
    delete _model;
    // With the store as parent, the model is deleted along with it, and the QPointer then turns
    // null.
    _model = new PdfCommentListModel(store, store);
    _list->setModel(_model);
    connect(_model, &PdfCommentListModel::updated, this, &CommentsPanel::_refresh);
    _refresh();
}

void CommentsPanel::_refresh() {
    // Without a model the list is shown, not the note.
    const bool none = _model && _model->isEmptyDocument();
    _stack->setCurrentWidget(none ? static_cast<QWidget*>(_empty) : _list);
    // The first row takes the keyboard's place, so that Enter works at once.
    if (_model && _model->rowCount() > 0 && !_list->currentIndex().isValid())
        _list->setCurrentIndex(_model->index(_model->rowCount() > 1 ? 1 : 0));
}

void CommentsPanel::_activate(int row) {
    if (!_model)
        return;
    // A row that has no comment is taken as a page header.
    if (const PdfComment* comment = _model->comment(row)) {
        _controller->showComment(*comment);
        return;
    }
    const QModelIndex index = _model->index(row);
    if (index.isValid())
        _controller->jumpToPage(index.data(PdfCommentListModel::PageRole).toInt());
}
