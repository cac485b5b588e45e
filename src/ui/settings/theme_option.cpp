/*
 * Draws the small window picture for a light or dark theme choice; the title bar takes the current
 * theme's primary colour in both.
 */
#include "ui/settings/theme_option.h"

#include "ui/common/app_theme.h"

#include <QPainter>

ThemeOption::ThemeOption(const QString& label, bool dark, QWidget* parent)
    : OptionTile(label, QSize(120, 90), parent)
    , _dark(dark) {}

void ThemeOption::paintPreview(QPainter& p, const QRectF& area) const {
    p.fillRect(area, _dark ? QColor(0xFF1E1E1Eu) : QColor(Qt::white));
    p.fillRect(QRectF(area.left(), area.top(), area.width(), 16), AppTheme::current().primary);
    const QColor line = _dark ? QColor(255, 255, 255, 51) : QColor(0xFFE0E0E0u);
    const qreal left = area.left() + 12;
    // In an area 120 wide the lines are 96, 80 and 64 wide, and they start 28, 44 and 60 below the
    // top.
    const qreal widths[] = {area.width() - 24, area.width() - 40, area.width() - 56};
    qreal y = area.top() + 28;
    p.setPen(Qt::NoPen);
    p.setBrush(line);
    for (qreal w : widths) {
        p.drawRoundedRect(QRectF(left, y, w, 8), 2, 2);
        y += 16;
    }
}
