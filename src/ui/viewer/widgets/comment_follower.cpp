/*
 * Finds the comment under the pointer and keeps the popup on the one shown. The mouse comes in two
 * halves, press and then click, which must meet the same comment, while the keys walk through a
 * page with step. Both ways end in show, which records the comment so that follow can place the
 * popup again after the view has moved.
 */
#include "ui/viewer/widgets/comment_follower.h"

#include "ui/viewer/vm/pdf_comment_store.h"
#include "ui/viewer/widgets/comment_popup.h"
#include "ui/viewer/widgets/pdf_view.h"

#include <QMouseEvent>

namespace {

// A note's icon is small; a little slack around it makes it easy to hit.
constexpr double kSlack = 2;

} // namespace

CommentFollower::CommentFollower(PdfView* view)
    : _view(view) {}

CommentPopup* CommentFollower::popup() const {
    if (!_popup)
        _popup = new CommentPopup(_view->viewport());
    return _popup;
}

void CommentFollower::setStore(PdfCommentStore* store) {
    // The comment on show came from the old store, so it goes before the new one is set.
    close();
    _store = store;
}

void CommentFollower::want(int first, int last) {
    if (_store)
        _store->want(first, last);
}

QRectF CommentFollower::_boxInView(const PdfComment& comment) const {
    // Page numbers start at 1, and the range is checked before the page is looked up. The empty
    // box returned for an unknown page makes the popup hide itself in its own follow.
    const PdfPageGeometry* page = _view->document() && comment.pageNumber >= 1 &&
                                          comment.pageNumber <= _view->document()->pageCount()
                                      ? _view->document()->knownPage(comment.pageNumber)
                                      : nullptr;
    if (!page)
        return {};
    return page->spaceToView(comment.rect, _view->pageRectInView(comment.pageNumber));
}

std::optional<PdfComment> CommentFollower::commentAt(QPointF point) const {
    const auto hit = _view->pageAt(point);
    if (!hit || !_store)
        return std::nullopt;
    const QList<PdfComment>* comments = _store->comments(hit->first);
    if (!comments)
        return std::nullopt;
    // The last drawn is on top.
    for (auto it = comments->crbegin(); it != comments->crend(); ++it)
        if (_boxInView(*it).adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(point))
            return *it;
    return std::nullopt;
}

void CommentFollower::press(const QMouseEvent& event) {
    _pressed = event.button() == Qt::LeftButton ? commentAt(event.position()) : std::nullopt;
}

bool CommentFollower::click(QPointF point) {
    // The press is used up whatever the outcome, so one press can serve only one click.
    const std::optional<PdfComment> pressed = std::exchange(_pressed, std::nullopt);
    const std::optional<PdfComment> here = commentAt(point);
    if (!pressed || !here || !(*pressed == *here)) {
        close();
        return false;
    }
    show(*here);
    return true;
}

void CommentFollower::show(const PdfComment& comment) {
    _shown = comment;
    popup()->showFor(comment, _boxInView(comment));
}

void CommentFollower::close() {
    _shown.reset();
    if (_popup)
        _popup->hide();
}

bool CommentFollower::step(int pageNumber, bool forward) {
    const QList<PdfComment>* comments = _store ? _store->comments(pageNumber) : nullptr;
    if (!comments || comments->isEmpty())
        return false;
    qsizetype at = -1;
    if (_shown)
        at = comments->indexOf(*_shown);
    // With nothing shown, or a comment of another page, the walk starts at the first comment going
    // forward and at the last going back. Of three comments, forward from index 2 gives 3, which
    // is past the end and closes the popup.
    const qsizetype next = at < 0 ? (forward ? 0 : comments->size() - 1) : at + (forward ? 1 : -1);
    if (next < 0 || next >= comments->size()) {
        close();
        return false;
    }
    show(comments->at(next));
    return true;
}

void CommentFollower::follow() {
    if (_shown)
        popup()->follow(_boxInView(*_shown));
}
