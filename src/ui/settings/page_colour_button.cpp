/*
 * Keeps a page colour and renders it as the button's icon; a click opens the colour dialog, and
 * only an accepted choice emits colourPicked().
 */
#include "ui/settings/page_colour_button.h"

#include "ui/common/app_theme.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

PageColourButton::PageColourButton(const QString& name, QWidget* parent)
    : QPushButton(name, parent) {
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &PageColourButton::_pick);
    // The rim is part of the icon, so a theme change has to draw the swatch again.
    AppTheme::follow(this, [this] { setColour(_colour); });
}

void PageColourButton::setColour(const QColor& colour) {
    _colour = colour;
    // A swatch with a rim in the theme's outline colour, seen on either theme.
    const qreal dpr = devicePixelRatioF();
    // At a pixel ratio of 2 this is 36 by 36 pixels, still drawn in 18 by 18 coordinates.
    QPixmap swatch(QSize(18, 18) * dpr);
    swatch.setDevicePixelRatio(dpr);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::current().outline, 1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 4, 4);
    p.end();
    setIcon(swatch);
    setAccessibleDescription(colour.name(QColor::HexRgb).toUpper());
}

void PageColourButton::_pick() {
    const QColor picked = QColorDialog::getColor(_colour, this, text());
    // A cancelled dialog returns an invalid colour.
    if (!picked.isValid())
        return;
    setColour(picked);
    Q_EMIT colourPicked(picked);
}
