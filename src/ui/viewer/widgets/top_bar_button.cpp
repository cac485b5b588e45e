#include "ui/viewer/widgets/top_bar_button.h"

#include "ui/common/icons.h"

#include <QPainter>

namespace {

constexpr int kIconSize = 18;
constexpr int kButtonSize = 32;
const QColor kBlue(0xFF2196F3u);

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

} // namespace

TopBarButton::TopBarButton(char16_t glyph, const QString& name, QWidget* parent)
    : QToolButton(parent)
    , _glyph(glyph) {
    setCheckable(true);
    setAccessibleName(name);
    setToolTip(name);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kButtonSize, kButtonSize);
    setHighlighted(false);
}

void TopBarButton::setHighlighted(bool on) {
    setChecked(on);
    setIcon(Icons::icon(_glyph, on ? kBlue : withAlpha(Qt::black, 0.87), kIconSize));
    update();
}

void TopBarButton::setIconColor(const QColor& color) {
    setIcon(Icons::icon(_glyph, color, kIconSize));
    update();
}

void TopBarButton::setBackgroundShown(bool shown) {
    _backgroundShown = shown;
    update();
}

void TopBarButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isHighlighted() ? withAlpha(kBlue, 0.1) : withAlpha(QColor(0xFF9E9E9Eu), 0.05));
    if (_backgroundShown)
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    const QRect iconRect((width() - kIconSize) / 2, (height() - kIconSize) / 2, kIconSize,
                         kIconSize);
    icon().paint(&p, iconRect);
}
