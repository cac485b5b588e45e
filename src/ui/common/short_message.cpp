/*
 * Floats a label over the anchor's window as its direct child, which is how showMessage finds and
 * removes an earlier one. An event filter on the window keeps the label in place, and a timer ends
 * it.
 */
#include "ui/common/short_message.h"

#include <QEvent>
#include <QTimer>

ShortMessage::ShortMessage(const QString& text, QWidget* window)
    : QLabel(text, window) {
    setObjectName(QStringLiteral("ShortMessage"));
    setAccessibleName(text);
    setWordWrap(true);
    setMaximumWidth(560);
    setStyleSheet(QStringLiteral("QLabel#ShortMessage{background:#2A2A2A;color:#F1F1F1;"
                                 "border-radius:8px;padding:10px 16px;font-size:14px;}"));
    window->installEventFilter(this);
    // With this object as context, the timer does nothing if a newer message has already deleted
    // it.
    QTimer::singleShot(kShownMs, this, &QObject::deleteLater);
}

ShortMessage* ShortMessage::showMessage(QWidget* anchor, const QString& text) {
    QWidget* window = anchor->window();
    for (ShortMessage* old :
         window->findChildren<ShortMessage*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto* message = new ShortMessage(text, window);
    message->_place();
    message->show();
    message->raise();
    return message;
}

void ShortMessage::_place() {
    adjustSize();
    const QWidget* window = parentWidget();
    // Centred, 24 px above the bottom: a 300 x 40 message in a 1000 x 700 window goes to (350,
    // 636).
    move((window->width() - width()) / 2, window->height() - height() - 24);
}

bool ShortMessage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        _place();
    return QLabel::eventFilter(watched, event);
}
