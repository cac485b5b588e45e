/*
 * Paints a checkable tile in a fixed order: the subclass's preview clipped to rounded corners,
 * then the border, then the label beneath.
 */
#include "ui/settings/option_tile.h"

#include "ui/common/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kLabelGap = 8;
constexpr int kLabelHeight = 20;
constexpr qreal kRadius = 8;
} // namespace

OptionTile::OptionTile(const QString& label, QSize previewSize, QWidget* parent)
    : QAbstractButton(parent)
    , _previewSize(previewSize) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

// A preview of 90 by 120 gives a tile of 90 by 148.
QSize OptionTile::sizeHint() const {
    return {_previewSize.width(), _previewSize.height() + kLabelGap + kLabelHeight};
}

void OptionTile::paintEvent(QPaintEvent*) {
    const ColorScheme& theme = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the outline is inset by half the border and the stroke stays
    // inside the preview.
    const qreal border = isChecked() ? 2 : 1;
    const QRectF preview = QRectF(QPointF(0, 0), QSizeF(_previewSize))
                               .adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath outline;
    outline.addRoundedRect(preview, kRadius, kRadius);
    // Clipping lets paintPreview() fill a plain rectangle. Restoring drops the clip, which would
    // otherwise hide the label.
    p.save();
    p.setClipPath(outline);
    paintPreview(p, preview);
    p.restore();
    p.setPen(QPen(isChecked() ? theme.primary : theme.outlineVariant, border));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(isChecked() ? QFont::Medium : QFont::Normal);
    p.setFont(f);
    p.setPen(isChecked() ? theme.primary : theme.onSurface);
    p.drawText(QRect(0, _previewSize.height() + kLabelGap, width(), kLabelHeight), Qt::AlignCenter,
               text());
}
