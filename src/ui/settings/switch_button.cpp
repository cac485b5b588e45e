/*
 * Paints a two-state switch on top of QAbstractButton, which supplies the clicking, the checked
 * state and the toggled signal.
 */
#include "ui/settings/switch_button.h"

#include "ui/common/app_theme.h"

#include <QPainter>

SwitchButton::SwitchButton(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void SwitchButton::paintEvent(QPaintEvent*) {
    const ColorScheme& theme = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 keeps the 2-pixel outline inside the widget. At 52 by 32 the track is 50 by
    // 30 with radius 15, so the thumb's centre is at x = 36 when on and x = 16 when off.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme.primary);
        p.drawRoundedRect(track, radius, radius);
        p.setBrush(theme.onPrimary);
        p.drawEllipse(QPointF(track.right() - radius, track.center().y()), 12, 12);
    } else {
        p.setPen(QPen(theme.outline, 2));
        p.setBrush(theme.surfaceContainerHighest);
        p.drawRoundedRect(track, radius, radius);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.outline);
        p.drawEllipse(QPointF(track.left() + radius, track.center().y()), 8, 8);
    }
}
