/*
 * Paints a checkable round colour swatch whose look depends only on its colour and checked state,
 * and offers the colour as its accessible name.
 */
#include "ui/settings/color_option.h"

#include <QPainter>
#include <QRadialGradient>

namespace {
constexpr qreal kDiameter = 32;
} // namespace

ColorOption::ColorOption(const QColor& color, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , _color(color) {
    setCheckable(true);
    setChecked(selected);
    // SettingsScreen compares this text to find the dot to check, so its upper-case #RRGGBB form
    // must stay.
    setAccessibleName(color.name(QColor::HexRgb).toUpper());
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ColorOption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = kDiameter / 2;
    if (isChecked()) {
        // The glow: the colour at half opacity fading out just beyond the swatch.
        QColor glow = _color;
        glow.setAlphaF(0.5);
        QColor clear = _color;
        clear.setAlphaF(0);
        QRadialGradient gradient(centre, radius + 6);
        // The radii are 16 and 22, so the fade starts at 16/22, about 0.73, and ends at the edge
        // of the 44-wide widget.
        gradient.setColorAt(radius / (radius + 6), glow);
        gradient.setColorAt(1, clear);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(centre, radius + 6, radius + 6);
    }
    p.setPen(isChecked() ? QPen(Qt::white, 2) : Qt::NoPen);
    p.setBrush(_color);
    p.drawEllipse(centre, radius - 1, radius - 1);
}
