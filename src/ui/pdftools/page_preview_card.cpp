/*
 * Paints one checkable page tile from whatever image and rotation it was last given. Both setters
 * only store their value and schedule a repaint, so the drawing is derived afresh from current
 * state each time. Painting goes from back to front: background, picture or page number, number
 * strip, border, focus ring and selection mark.
 */
#include "ui/pdftools/page_preview_card.h"

#include "ui/common/app_theme.h"
#include "ui/pdftools/form_style.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kRadius = 8;
constexpr int kStripHeight = 28;
} // namespace

PagePreviewCard::PagePreviewCard(int pageNumber, QWidget* parent)
    : QAbstractButton(parent)
    , _page(pageNumber) {
    const QString label = tr("第 %1 页").arg(pageNumber);
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

void PagePreviewCard::setImage(const QImage& image) {
    _image = image;
    update();
}

void PagePreviewCard::setRotation(int degrees) {
    _rotation = degrees;
    update();
}

void PagePreviewCard::paintEvent(QPaintEvent*) {
    const ColorScheme& theme = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const bool selected = isChecked();
    const qreal borderWidth = selected ? 2 : 1;
    // A pen is centred on its path, so the outline is inset by half the border width. The 2-pixel
    // selected border then covers pixels 0 to 2 instead of being cut off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2,
                                                 -borderWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(frame, kRadius, kRadius);
    p.fillPath(shape, theme.surfaceContainerLow);

    QFont f = font();
    f.setPixelSize(14);
    p.setFont(f);
    if (_image.isNull()) {
        p.setPen(FormStyle::mutedColor());
        p.drawText(rect().adjusted(0, 0, 0, -kStripHeight), Qt::AlignCenter, text());
    } else {
        // The page fitted into the tile above the strip, keeping its proportions, turned about
        // its centre.
        const QRectF room = QRectF(rect()).adjusted(8, 8, -8, -kStripHeight - 4);
        const bool sideways = _rotation % 180 != 0;
        QSizeF size = QSizeF(_image.size()) / _image.devicePixelRatio();
        // A quarter turn swaps the sides, so the picture is fitted into the swapped room before
        // turning. In a 140x200 tile the room is 124x160; a 100x200 image turned by 90 is fitted
        // into 160x124, giving 62x124, and covers 124x62 on screen.
        size.scale(sideways ? room.size().transposed() : room.size(), Qt::KeepAspectRatio);
        p.save();
        p.translate(room.center());
        p.rotate(_rotation);
        p.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), _image);
        p.restore();
    }

    // The strip is clipped to the tile's rounded outline.
    p.save();
    p.setClipPath(shape);
    const QRectF strip(frame.left(), frame.bottom() - kStripHeight, frame.width(), kStripHeight);
    p.fillRect(strip, QColor(0, 0, 0, 0x1f));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(theme.onSurface);
    p.drawText(strip, Qt::AlignCenter, text());
    p.restore();

    p.setPen(QPen(selected ? theme.primary : theme.outlineVariant, borderWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    if (hasFocus()) {
        p.setPen(QPen(theme.primary, 1, Qt::DashLine));
        p.drawRoundedRect(frame.adjusted(3, 3, -3, -3), kRadius - 3, kRadius - 3);
    }

    if (selected) {
        const QPointF centre(width() - 18, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.primary);
        p.drawEllipse(centre, 10, 10);
        p.setBrush(theme.onPrimary);
        p.drawEllipse(centre, 5, 5);
    }
}
