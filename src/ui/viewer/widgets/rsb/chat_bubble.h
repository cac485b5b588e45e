#pragma once

#include <QColor>
#include <QTextEdit>
#include <QWidget>

struct ColorScheme;

class QToolButton;

// The text inside a chat bubble: selectable, as tall as its text, never scrolling. Replies are
// read as Markdown with raw HTML shown as text; no image or other resource is ever loaded.
class ChatMessageText : public QTextEdit {
    Q_OBJECT
public:
    explicit ChatMessageText(QWidget* parent = nullptr);

    void showText(const QString& text, bool markdown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _fitHeight();
};

// One message of the conversation: a rounded bubble (corner radius 16, 4 units above and below)
// with its text, and for a reply a copy button. Questions sit to the right, replies to the left.
// The accessible name is the message's text.
class ChatBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 16;
    static constexpr int kGap = 4;
    // Room left free on the other side, so that questions and replies stand apart.
    static constexpr int kIndent = 24;

    // The colours are roles of the program's theme, followed when the theme changes.
    ChatBubble(QColor ColorScheme::*background, QColor ColorScheme::*foreground, bool isReply,
               QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return _text; }
    ChatMessageText* textView() const { return _textView; }
    QToolButton* copyButton() const { return _copy; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect _bubbleRect() const;

    QColor ColorScheme::*_background;
    bool _isReply;
    QString _text;
    ChatMessageText* _textView;
    QToolButton* _copy = nullptr;
};
