/*
 * Draws round colour buttons and lays the palette out in centred rows of them. Each swatch gets
 * its colour when it is made, and a click on it leaves the picker as colorChanged with that
 * colour. The picker keeps no record of the choice.
 */
#include "ui/viewer/widgets/color_picker.h"

#include "ui/common/focus_ring.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 12;

} // namespace

ColorSwatch::ColorSwatch(QRgb color, const QString& name, QWidget* parent)
    : QAbstractButton(parent)
    , _color(color) {
    setAccessibleName(name);
    setToolTip(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kSize, kSize);
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1-pixel inset leaves room for the shadow, drawn 1 pixel lower. Of the 30 pixels the
    // white rim spans 28 and the colour 24.
    const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A faint shadow under the rim.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(disc.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(disc);
    p.setBrush(QColor::fromRgba(_color));
    p.drawEllipse(disc.adjusted(2, 2, -2, -2));
    if (hasFocus())
        drawFocusRing(p, QRectF(rect()), width() / 2.0);
}

void ColorSwatch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter goes through click(), so it emits the same clicked signal as the mouse.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

const QList<ColorPicker::Entry>& ColorPicker::palette() {
    return markerPalette();
}

ColorPicker::ColorPicker(int width, QWidget* parent)
    : QWidget(parent) {
    // The last swatch needs no gap after it, so one gap is added to the width before dividing: 240
    // pixels give (240 + 12) / 42 = 6 swatches. The minimum of 1 keeps the modulo below from
    // dividing by zero.
    const int perRow = std::max(1, (width + kGap) / (ColorSwatch::kSize + kGap));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kGap);
    QHBoxLayout* row = nullptr;
    for (qsizetype i = 0; i < palette().size(); ++i) {
        if (i % perRow == 0) {
            if (row)
                row->addStretch();
            row = new QHBoxLayout;
            row->setSpacing(kGap);
            row->addStretch();
            rows->addLayout(row);
        }
        const Entry& entry = palette()[i];
        auto* swatch = new ColorSwatch(entry.color, tr(entry.name), this);
        connect(swatch, &ColorSwatch::clicked, this,
                [this, color = entry.color] { Q_EMIT colorChanged(color); });
        row->addWidget(swatch);
    }
    // The loop closes a row only when it starts the next, so the last one gets its right stretch
    // here.
    if (row)
        row->addStretch();
}
