/*
 * Shows one comment in a card that is a child widget of the area it floats over, not a window.
 * showFor fills the labels, fixes the height of the text area and hands over to follow, which
 * decides whether the card is seen and has _place work out where. Scrolling and zooming need only
 * follow, since the content stays the same.
 */
#include "ui/viewer/widgets/comment_popup.h"

#include "pdf/annotations/pdf_comments.h"
#include "ui/common/app_theme.h"
#include "ui/viewer/vm/pdf_comment_store.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 6;
constexpr int kMaxTextHeight = 240;
constexpr int kMargin = 12;

} // namespace

CommentPopup::CommentPopup(QWidget* parent)
    : QFrame(parent)
    , _heading(new QLabel(this))
    , _text(new QLabel)
    , _scroll(new QScrollArea(this)) {
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kWidth);
    setAccessibleName(tr("批注"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, 10, kMargin, 12);
    layout->setSpacing(6);
    // Left to its default, a label would render text that looks like HTML as rich text.
    for (QLabel* label : {_heading, _text}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFocusPolicy(Qt::NoFocus);
    }
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long text scrolls inside the card instead of running off the page.
    _scroll->setWidget(_text);
    // The label takes the width of the scroll area, so its lines wrap there and only vertical
    // scrolling is needed.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the label fills its background, so that the card drawn in
    // paintEvent shows through.
    _scroll->viewport()->setAutoFillBackground(false);
    _text->setAutoFillBackground(false);
    layout->addWidget(_heading);
    layout->addWidget(_scroll);
    AppTheme::follow(this, [this] {
        const ColorScheme& theme = AppTheme::current();
        _heading->setStyleSheet(
            QStringLiteral("color:%1;font-size:12px;").arg(theme.onSurfaceVariant.name()));
        _text->setStyleSheet(
            QStringLiteral("color:%1;font-size:13px;").arg(theme.onSurface.name()));
        update();
    });
    hide();
}

void CommentPopup::showFor(const PdfComment& comment, const QRectF& anchor) {
    QStringList heading;
    // Either part may be empty: the dot appears only between two parts, and with neither the
    // heading is hidden.
    for (const QString& part : {comment.author, commentDateText(comment.date)})
        if (!part.isEmpty())
            heading << part;
    _heading->setText(heading.join(QStringLiteral(" · ")));
    _heading->setVisible(!heading.isEmpty());
    _text->setText(comment.text);
    _heading->setAccessibleName(_heading->text());
    _text->setAccessibleName(comment.text);
    setAccessibleDescription(comment.text);
    // The scroll bar's width is set aside even if the bar is not needed: with a bar of 16 pixels
    // the text is measured at 260 - 24 - 16 = 220. A short text may get a little too much height
    // but is not cut off, and a tall one stops at 240 and scrolls.
    const int width = kWidth - 2 * kMargin - _scroll->verticalScrollBar()->sizeHint().width();
    _scroll->setFixedHeight(std::min(kMaxTextHeight, _text->heightForWidth(width)));
    // The card is reused, so the last comment's scroll position has to be reset.
    _scroll->verticalScrollBar()->setValue(0);
    adjustSize();
    follow(anchor);
    raise();
    // The focus stays where it was, so this event is what tells a screen reader about the card.
    QAccessibleEvent opened(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&opened);
}

void CommentPopup::follow(const QRectF& anchor) {
    // Out of sight while its annotation is scrolled away, back when it returns.
    const bool inView = anchor.intersects(QRectF(parentWidget()->rect()));
    if (inView)
        _place(anchor);
    setVisible(inView);
}

void CommentPopup::_place(const QRectF& anchor) {
    const QRect area = parentWidget()->rect();
    const QSize size = sizeHint().boundedTo(area.size());
    resize(kWidth, size.height());
    double y = anchor.bottom() + kGap;
    // In a parent 600 pixels high, a card of 100 under an anchor from 540 to 560 would start at
    // 566 and run out, so it goes to 540 - 6 - 100 = 434. With room on neither side it stays below
    // and is pushed up by the clamp, over the annotation if need be.
    if (y + height() > area.bottom() && anchor.top() - kGap - height() >= area.top())
        y = anchor.top() - kGap - height();
    // std::clamp needs its upper limit not to be under the lower one; the inner max sees to that
    // when the parent is narrower than the card.
    const double x = std::clamp(anchor.left(), double(area.left()),
                                std::max(double(area.left()), double(area.right() - width())));
    move(QPoint(int(x),
                int(std::clamp(y, double(area.top()),
                               std::max(double(area.top()), double(area.bottom() - height()))))));
}

void CommentPopup::paintEvent(QPaintEvent*) {
    const ColorScheme& theme = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps its straight
    // edges sharp.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(card, theme.surfaceContainerHigh);
    p.setPen(QPen(theme.outlineVariant, 1));
    p.drawPath(card);
}
