/*
 * Works out page rectangles for the chosen layout inside the tile's preview area and draws them in
 * one style.
 */
#include "ui/settings/reading_mode_option.h"

#include "ui/common/app_theme.h"

#include <QPainter>

ReadingModeOption::ReadingModeOption(const QString& label, Layout layout, QWidget* parent)
    : OptionTile(label, QSize(90, 120), parent)
    , _layout(layout) {}

void ReadingModeOption::paintPreview(QPainter& p, const QRectF& area) const {
    const ColorScheme& theme = AppTheme::current();
    // White in either theme, as it stands for paper.
    p.fillRect(area, Qt::white);
    QList<QRectF> pages;
    // An unchecked tile has an area of 89 by 119, which leaves 61 by 87 here. Side by side, each
    // page is then (61 - 4) / 2 = 28.5 wide.
    const QRectF inner = area.adjusted(14, 16, -14, -16);
    switch (_layout) {
    case Layout::single:
        pages << inner.adjusted(6, 0, -6, 0);
        break;
    case Layout::sideBySide: {
        const qreal w = (inner.width() - 4) / 2;
        pages << QRectF(inner.left(), inner.top() + 14, w, inner.height() - 28)
              << QRectF(inner.left() + w + 4, inner.top() + 14, w, inner.height() - 28);
        break;
    }
    case Layout::continuous: {
        // Three pages and two gaps of 4 fill the height.
        const qreal h = (inner.height() - 8) / 3;
        for (int i = 0; i < 3; ++i)
            pages << QRectF(inner.left() + 8, inner.top() + i * (h + 4), inner.width() - 16, h);
        break;
    }
    }
    p.setPen(QPen(theme.outlineVariant, 1));
    p.setBrush(theme.surfaceContainer);
    for (const QRectF& page : pages)
        p.drawRoundedRect(page, 2, 2);
}
