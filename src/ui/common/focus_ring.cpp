/*
 * Strokes a rounded outline in the current theme's primary colour and restores the painter's state
 * afterwards.
 */
#include "ui/common/focus_ring.h"

#include "ui/common/app_theme.h"

#include <QPainter>

void drawFocusRing(QPainter& painter, const QRectF& rect, double radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::current().primary, 2));
    painter.setBrush(Qt::NoBrush);
    // The two-pixel pen straddles its path, so an inset of 1 keeps it within `rect`.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}
