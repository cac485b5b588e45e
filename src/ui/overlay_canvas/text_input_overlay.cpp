/*
 * Keeps the page's text editor and its handler in step: each edit goes from the field to the
 * handler at once, so _finish() can save or cancel without passing any text. The keyboard
 * shortcuts and the two buttons end in that same method. place() derives the font size and
 * position from the page scale and has to run again when the scale changes, while _fitHeight()
 * follows the number of lines.
 */
#include "ui/overlay_canvas/text_input_overlay.h"

#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/overlay_canvas/vm/text_handler.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QToolButton>

namespace {

constexpr int kWidth = 200;
constexpr int kMinHeight = 40;
constexpr int kMaxHeight = 320;
constexpr int kBorder = 1;
// Strip at the right edge that the text leaves free: with a box 200 wide, the buttons span 162 to
// 180 and 180 to 198.
constexpr int kButtonsWidth = 40;
const QColor kBlue(0xFF2196F3u);

} // namespace

TextInputField::TextInputField(TextHandler* handler, QWidget* parent)
    : QPlainTextEdit(parent)
    , _handler(handler) {
    setAccessibleName(tr("输入文字"));
    setPlaceholderText(tr("输入文字..."));
    setFrameShape(QFrame::NoFrame);
    setCursorWidth(2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text's top-left corner is the anchor: no inner margin above or to the left.
    document()->setDocumentMargin(0);
    setViewportMargins(0, 0, kButtonsWidth, 0);
    setStyleSheet(QStringLiteral("background: transparent;"));
    connect(this, &QPlainTextEdit::textChanged, this, [this] { _handler->setText(toPlainText()); });
}

void TextInputField::inputMethodEvent(QInputMethodEvent* event) {
    // The base class goes first, so committed text reaches the handler through textChanged before
    // the composition is replaced. Preedit text is not part of toPlainText() and therefore travels
    // separately.
    QPlainTextEdit::inputMethodEvent(event);
    _handler->setComposition(event->preeditString());
}

void TextInputField::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Enter falls through to the base class and starts a new line. With nothing but white
    // space in the field, Ctrl+Enter is swallowed.
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        if (!toPlainText().trimmed().isEmpty())
            Q_EMIT submitted();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT cancelled();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

TextInputOverlay::TextInputOverlay(TextHandler* handler, double scale, std::function<void()> onDone,
                                   QWidget* parent)
    : QFrame(parent)
    , _handler(handler)
    , _onDone(std::move(onDone))
    , _field(new TextInputField(handler, this))
    , _ok(makeIconButton(Icons::check, kBlue, 16, tr("确定文字"), this))
    , _cancel(makeIconButton(Icons::close, QColor(0xFF757575u), 16, tr("取消文字"), this)) {
    setObjectName(QStringLiteral("textInputOverlay"));
    setStyleSheet(QStringLiteral("#textInputOverlay { background: rgba(255, 255, 255, 230); "
                                 "border: 1px solid #2196F3; }"));
    _field->setPlainText(handler->text());
    connect(_ok, &QToolButton::clicked, this, [this] { _finish(true); });
    connect(_cancel, &QToolButton::clicked, this, [this] { _finish(false); });
    connect(_field, &TextInputField::submitted, this, [this] { _finish(true); });
    connect(_field, &TextInputField::cancelled, this, [this] { _finish(false); });
    connect(_field, &QPlainTextEdit::textChanged, this, &TextInputOverlay::_fitHeight);
    place(scale);
    show();
    _field->setFocus(Qt::OtherFocusReason);
}

void TextInputOverlay::place(double scale) {
    QFont font = _field->font();
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Pixels to points: 14 page units at scale 1.5 are 21 pixels, which at 96 dpi gives 15.75
    // points.
    font.setPointSizeF(TextHandler::kFontSize * scale * 72.0 / dpi);
    _field->setFont(font);
    const QPointF anchor = _handler->textPosition().value_or(QPointF()) * scale;
    move(qRound(anchor.x()) - kBorder, qRound(anchor.y()) - kBorder);
    _fitHeight();
}

void TextInputOverlay::_fitHeight() {
    const int lines = std::max(1, _field->document()->lineCount());
    const int text = lines * _field->fontMetrics().lineSpacing();
    // With a line spacing of 20, one line needs 26 and gets the minimum 40, three lines get 66,
    // and sixteen need 326 but stop at 320, where the field scrolls.
    const int height = std::clamp(text + 2 * kBorder + 4, kMinHeight, kMaxHeight);
    resize(kWidth, height);
    _field->setGeometry(kBorder, kBorder, kWidth - 2 * kBorder, height - 2 * kBorder);
    _ok->setGeometry(kWidth - kButtonsWidth + 2, kBorder + 2, 18, 18);
    _cancel->setGeometry(kWidth - kButtonsWidth + 20, kBorder + 2, 18, 18);
    // The field's geometry also covers the button strip, so the buttons must lie above it to
    // receive clicks.
    _ok->raise();
    _cancel->raise();
}

void TextInputOverlay::_finish(bool save) {
    if (save)
        _handler->saveText();
    else
        _handler->cancelEditing();
    // Called last, so that the callback finds the handler already saved or cancelled.
    if (_onDone)
        _onDone();
}
