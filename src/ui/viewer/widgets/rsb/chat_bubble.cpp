/*
 * Draws one chat message as a rounded, theme-coloured bubble around a read-only text view that is
 * kept exactly as tall as its content. ChatBubble::setText() keeps the raw text and passes it to
 * showText(), which lays it out and fits the height; a change of width fits it again. The bubble
 * is painted behind the transparent text view, so the layout margins and _bubbleRect() must agree.
 */
#include "ui/viewer/widgets/rsb/chat_bubble.h"

#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

ChatMessageText::ChatMessageText(QWidget* parent)
    : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // As wide as the panel allows, never wider: the text wraps instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent;"));
    document()->setDocumentMargin(0);
    // Tab moves on to the next control instead of being typed.
    setTabChangesFocus(true);
}

void ChatMessageText::showText(const QString& text, bool markdown) {
    if (markdown)
        document()->setMarkdown(
            text, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                  QTextDocument::MarkdownNoHTML));
    else
        document()->setPlainText(text);
    _fitHeight();
}

QSize ChatMessageText::sizeHint() const {
    // The width is left at 0 because the horizontal policy ignores it; the height is the one
    // _fitHeight() fixed last.
    return {0, height()};
}

QVariant ChatMessageText::loadResource(int, const QUrl&) {
    // A reply's images would read local files or wait for the network; it gets neither.
    return {};
}

void ChatMessageText::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    _fitHeight();
}

// The width is set first because the wrapping decides the height, which is rounded up so the last
// line is not cut. setFixedHeight() can lead back here through resizeEvent(); the comparison ends
// that loop once the height matches.
void ChatMessageText::_fitHeight() {
    document()->setTextWidth(viewport()->width());
    const int height = int(std::ceil(document()->documentLayout()->documentSize().height()));
    if (height != this->height())
        setFixedHeight(height);
}

ChatBubble::ChatBubble(QColor ColorScheme::*background, QColor ColorScheme::*foreground,
                       bool isReply, QWidget* parent)
    : QWidget(parent)
    , _background(background)
    , _isReply(isReply)
    , _textView(new ChatMessageText(this)) {
    AppTheme::follow(_textView, [this, foreground] {
        QPalette palette = _textView->palette();
        palette.setColor(QPalette::Text, AppTheme::current().*foreground);
        palette.setColor(QPalette::Base, Qt::transparent);
        _textView->setPalette(palette);
    });
    auto* layout = new QVBoxLayout(this);
    // The 12 is the space between bubble edge and text, added to the free side. In a widget 200
    // wide, a reply's bubble spans 0 to 176 and its text 12 to 164; a question's bubble spans 24
    // to 200 and its text 36 to 188.
    const int left = (isReply ? 0 : kIndent) + 12;
    const int right = (isReply ? kIndent : 0) + 12;
    layout->setContentsMargins(left, kGap + 8, right, kGap + (isReply ? 2 : 8));
    layout->setSpacing(0);
    layout->addWidget(_textView);
    if (isReply) {
        _copy = makeIconButton(Icons::contentCopy, foreground, 14, tr("复制"), this);
        // Copies the text as it was passed to setText(), so a reply's Markdown source and not its
        // rendered form.
        connect(_copy, &QToolButton::clicked, this,
                [this] { QGuiApplication::clipboard()->setText(_text); });
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(_copy);
        layout->addLayout(row);
    }
}

void ChatBubble::setText(const QString& text) {
    _text = text;
    _textView->showText(text, _isReply);
    setAccessibleName(text);
    _textView->setAccessibleName(text);
}

void ChatBubble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(_bubbleRect()), kRadius, kRadius);
    p.fillPath(path, AppTheme::current().*_background);
}

QRect ChatBubble::_bubbleRect() const {
    return rect().adjusted(_isReply ? 0 : kIndent, kGap, _isReply ? -kIndent : 0, -kGap);
}
