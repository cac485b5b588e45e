/*
 * Mirrors the controller's messages as bubbles. An insertion or change arrives as an index, and
 * the same index serves the controller's list, _bubbles and the column. _insert does not scroll:
 * it sets _atBottom, and the scroll bar follows once the layout has made the range longer.
 */
#include "ui/viewer/widgets/rsb/chat_message_list.h"

#include "ui/viewer/widgets/rsb/chat_bubble.h"
#include "ui/viewer/widgets/rsb/chat_controller.h"

#include <QScrollBar>
#include <QVBoxLayout>

ChatMessageList::ChatMessageList(ChatController* controller, BubbleBuilder build, QWidget* parent)
    : QScrollArea(parent)
    , _controller(controller)
    , _build(std::move(build)) {
    setAccessibleName(tr("对话"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(this);
    body->setAutoFillBackground(false);
    _column = new QVBoxLayout(body);
    _column->setContentsMargins(8, 8, 8, 8);
    _column->setSpacing(0);
    _column->addStretch(1); // keeps the messages at the top
    setWidget(body);
    viewport()->setAutoFillBackground(false);

    QScrollBar* bar = verticalScrollBar();
    // Four pixels of slack: with a maximum of 500, a value of 496 still counts as the end and 495
    // does not.
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { _atBottom = value >= bar->maximum() - 4; });
    // The content grew (a new message, a longer reply): follow it if the user was at the end.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (_atBottom)
            bar->setValue(maximum);
    });
    connect(_controller, &ChatController::messageInserted, this, &ChatMessageList::_insert);
    connect(_controller, &ChatController::messageChanged, this, &ChatMessageList::_change);
    // Messages inserted before the signals were connected get their bubbles here.
    for (int i = 0; i < _controller->messages().size(); ++i)
        _insert(i);
}

void ChatMessageList::_insert(int index) {
    ChatBubble* bubble = _build(_controller->messages().at(index), widget());
    bubble->setText(_controller->messages().at(index).text);
    _bubbles.insert(index, bubble);
    // The stretch stays the last item, because a bubble goes in at an index no greater than the
    // number of bubbles.
    _column->insertWidget(index, bubble);
    // A new message is always worth seeing.
    _atBottom = true;
}

void ChatMessageList::_change(int index) {
    _bubbles.at(index)->setText(_controller->messages().at(index).text);
}
