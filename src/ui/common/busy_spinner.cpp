/*
 * Paints a three-quarter ring whose start angle comes from an endlessly looping animation; each
 * new value asks for a repaint, and the show and hide events start and stop it.
 */
#include "ui/common/busy_spinner.h"

#include "ui/common/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

BusySpinner::BusySpinner(int size, QColor ColorScheme::*role, QWidget* parent)
    : QWidget(parent)
    , _role(role)
    , _turn(new QVariantAnimation(this)) {
    setFixedSize(size, size);
    _turn->setStartValue(0.0);
    _turn->setEndValue(360.0);
    _turn->setDuration(900);
    _turn->setLoopCount(-1);
    connect(_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A size of 24 gives a pen of 3; below 12 the floor of 1.5 applies.
    const qreal pen = qMax(1.5, width() / 8.0);
    p.setPen(QPen(AppTheme::current().*_role, pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF ring = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // drawArc counts sixteenths of a degree anticlockwise, so the minus makes it turn clockwise:
    // 90 degrees becomes -1440.
    p.drawArc(ring, int(-_turn->currentValue().toDouble() * 16), 270 * 16);
}

void BusySpinner::showEvent(QShowEvent*) {
    _turn->start();
}

void BusySpinner::hideEvent(QHideEvent*) {
    _turn->stop();
}
