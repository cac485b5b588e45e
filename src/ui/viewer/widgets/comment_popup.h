#pragma once

#include <QFrame>

struct PdfComment;
class QLabel;
class QScrollArea;

// The comment of an annotation in a small card beside it: the author and date over the text, in
// the theme's colours. It never takes the keyboard focus, so that Tab can go on from one
// annotation to the next; screen readers find it by its name ("批注") with the text as its
// description, and are told when it opens. Its text is plain, never markup, and can be selected
// with the mouse; a long one scrolls inside the card.
class CommentPopup : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;

    explicit CommentPopup(QWidget* parent);

    // Shows `comment` beside `anchor` (the annotation's box, in the parent's pixels): below it
    // when there is room, else above, kept inside the parent.
    void showFor(const PdfComment& comment, const QRectF& anchor);
    // Moves the card along with its annotation; hides it while the annotation is out of view.
    void follow(const QRectF& anchor);

    QLabel* heading() const { return _heading; }
    QLabel* text() const { return _text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _place(const QRectF& anchor);

    QLabel* _heading;
    QLabel* _text;
    QScrollArea* _scroll;
};
