/*
 * Shows a turning three-quarter arc in the theme's primary colour. A looping animation supplies
 * the angle and requests the repaints, and it runs only between the show and hide events.
 */
#include "ui/common/circular_progress.h"

#include "app/app_theme.h"

#include <QPainter>

CircularProgress::CircularProgress(int diameter, QWidget* parent)
    : QWidget(parent)
    , _diameter(diameter) {
    setFixedSize(diameter, diameter);
    // Screen readers announce this as "loading"; the painted arc has no text of its own.
    setAccessibleName(QStringLiteral("正在加载"));
    _turn.setStartValue(0.0);
    _turn.setEndValue(360.0);
    _turn.setDuration(1200);
    _turn.setLoopCount(-1);
    connect(&_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void CircularProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _turn.start();
}

void CircularProgress::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _turn.stop();
}

void CircularProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A diameter of 48 gives a pen of 4.8; under 20 it stays at 2.
    const qreal pen = std::max(2.0, _diameter / 10.0);
    p.setPen(QPen(AppTheme::current().primary, pen, Qt::SolidLine, Qt::RoundCap));
    // Half the stroke falls outside the arc's box, so without the inset the widget's edge would
    // cut it off.
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    const int start = int(-_turn.currentValue().toReal() * 16);
    p.drawArc(box, start, 270 * 16);
}
