/*
 * Maps a scroll fraction to a height along the parent and back, with the parent's height less the
 * thumb's as the travel both ways. A drag only emits dragged; the thumb itself moves when
 * setPosition is called.
 */
#include "ui/viewer/widgets/scroll_thumb.h"

#include <QMouseEvent>
#include <QPainter>

ScrollThumb::ScrollThumb(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::SizeVerCursor);
    setAccessibleName(tr("页码"));
    hide();
}

void ScrollThumb::setPosition(double fraction) {
    // In a parent 525 high the travel is 500, so 0.25 puts the thumb's top at 125.
    const int travel = std::max(0, parentWidget()->height() - height());
    move(parentWidget()->width() - width() - kEdge, int(std::clamp(fraction, 0.0, 1.0) * travel));
}

void ScrollThumb::setPageNumber(std::optional<int> pageNumber) {
    _pageNumber = pageNumber;
    setVisible(pageNumber.has_value());
    if (pageNumber)
        setAccessibleDescription(QString::number(*pageNumber));
    update();
}

double ScrollThumb::_fractionAt(int parentY) const {
    // At least 1, so that a parent no higher than the thumb does not cause a division by zero.
    const int travel = std::max(1, parentWidget()->height() - height());
    return std::clamp(double(parentY - _grabOffset) / travel, 0.0, 1.0);
}

void ScrollThumb::mousePressEvent(QMouseEvent* event) {
    _grabOffset = event->position().toPoint().y();
}

void ScrollThumb::mouseMoveEvent(QMouseEvent* event) {
    // Measured in the parent, because the thumb may move under the pointer during the drag.
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT dragged(_fractionAt(mapToParent(event->position().toPoint()).y()));
}

void ScrollThumb::paintEvent(QPaintEvent*) {
    if (!_pageNumber)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor grey(0xFF8E8E93u);
    grey.setAlphaF(0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawRoundedRect(rect(), 8, 8);
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, QString::number(*_pageNumber));
}
