#pragma once

#include "pdf/annotations/pdf_comments.h"

#include <QPointer>
#include <QRectF>

#include <optional>

class CommentPopup;
class PdfCommentStore;
class PdfView;
class QMouseEvent;

// The comments of the annotations on a view's pages: a click pressed and released on an
// annotation that has one shows it in a popup beside it, and so does Tab (Shift+Tab backwards)
// from one annotation of the current page to the next; Escape, or a click elsewhere, closes it.
// The popup moves with its annotation as the view scrolls and zooms.
class CommentFollower {
public:
    explicit CommentFollower(PdfView* view);

    // The comments of the view's document; reading the pages in view is asked of it.
    void setStore(PdfCommentStore* store);
    // Reads the comments of pages first..last, for the pointer and the keys to find.
    void want(int first, int last);

    // The comment under a point of the view, whose pages are read.
    std::optional<PdfComment> commentAt(QPointF viewportPoint) const;
    // Remembers the comment under a left press; any other press forgets it.
    void press(const QMouseEvent& event);
    // A press released at `viewportPoint` without a drag: shows the comment pressed, or closes
    // the popup. True when a comment was shown.
    bool click(QPointF viewportPoint);

    void show(const PdfComment& comment);
    void close();
    // The comment shown; null when none is.
    const PdfComment* shown() const { return _shown ? &*_shown : nullptr; }
    // Shows the next (or previous) comment of the page after the one shown; false when there is
    // none, the popup then closed, so that the focus can move on.
    bool step(int pageNumber, bool forward);
    // Places the popup beside its annotation again, after the view moved.
    void follow();

    // The popup, made the first time a comment is shown or it is asked for: most books never
    // need it, and the first page should not wait for it.
    CommentPopup* popup() const;

private:
    // Where the comment's box lies in the view; empty while its page's size is unknown.
    QRectF _boxInView(const PdfComment& comment) const;

    PdfView* _view;
    mutable CommentPopup* _popup = nullptr; // a child of the view's viewport
    QPointer<PdfCommentStore> _store;
    std::optional<PdfComment> _pressed;
    std::optional<PdfComment> _shown;
};
