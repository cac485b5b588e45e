/*
 * Collects the user's question and reports it, with the stop and quote requests, through signals;
 * it sends nothing itself. The send button and the Enter key both end in _submit(), while quote()
 * puts a passage above whatever is already typed. The owner calls setBusy() to show or hide the
 * stop button.
 */
#include "ui/viewer/widgets/rsb/chat_composer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ChatComposer::ChatComposer(QWidget* parent)
    : QWidget(parent)
    , _input(new QPlainTextEdit(this))
    , _askSelection(new QToolButton(this))
    , _stop(new QPushButton(tr("停止"), this))
    , _send(new QPushButton(tr("发送"), this)) {
    _input->setAccessibleName(tr("输入消息"));
    _input->setPlaceholderText(tr("输入消息"));
    _input->setTabChangesFocus(true);
    _input->setFixedHeight(72);
    _input->installEventFilter(this);

    _askSelection->setText(tr("询问所选内容"));
    _askSelection->setAccessibleName(tr("询问所选内容"));
    _askSelection->setToolTip(tr("把阅读器中选中的文字（没有选中时为当前页）作为引用放进问题"));
    _askSelection->setAutoRaise(true);
    _askSelection->setCursor(Qt::PointingHandCursor);
    _stop->setAccessibleName(tr("停止"));
    _stop->setVisible(false);
    _send->setAccessibleName(tr("发送"));
    _send->setDefault(true);
    for (QWidget* button : {static_cast<QWidget*>(_stop), static_cast<QWidget*>(_send)})
        button->setCursor(Qt::PointingHandCursor);

    // The quote button has a row of its own: beside "停止" and "发送" the panel is too narrow
    // for it in any language.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(_stop);
    buttons->addWidget(_send);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(_askSelection, 0, Qt::AlignLeft);
    layout->addWidget(_input);
    layout->addLayout(buttons);

    connect(_send, &QPushButton::clicked, this, &ChatComposer::_submit);
    connect(_stop, &QPushButton::clicked, this, &ChatComposer::stopRequested);
    connect(_askSelection, &QToolButton::clicked, this, &ChatComposer::askSelectionRequested);
}

// Sending stays possible while busy, so the receiver of sendRequested must cope with several
// questions at once.
void ChatComposer::setBusy(bool busy) {
    _stop->setVisible(busy);
}

// Puts the passage in front of the typed text as Markdown quote lines: "a\nb" with "why?" already
// typed gives "> a\n> b\n\nwhy?". A passage cut at kMaxQuote gets the ellipsis on top of that
// length.
void ChatComposer::quote(const QString& passage) {
    QString text = passage.trimmed();
    if (text.isEmpty())
        return;
    if (text.size() > kMaxQuote)
        text = text.left(kMaxQuote) + QStringLiteral("…");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = QStringLiteral("> ") + line;
    const QString written = _input->toPlainText();
    _input->setPlainText(lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + written);
    _input->moveCursor(QTextCursor::End);
    _input->setFocus();
}

void ChatComposer::_submit() {
    const QString text = _input->toPlainText();
    // Blank input stays where it is and sends nothing.
    if (text.trimmed().isEmpty())
        return;
    // Cleared before the signal, so text that a receiver puts into the input is not wiped
    // afterwards.
    _input->clear();
    Q_EMIT sendRequested(text);
}

bool ChatComposer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _input && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the Shift bit is tested, because the keypad's Enter carries a modifier of its own.
        // Returning true keeps the line break out of the input; with Shift held the event passes
        // on and the editor breaks the line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            _submit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
