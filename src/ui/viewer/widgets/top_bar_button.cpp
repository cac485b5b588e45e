/*
 * Paints a checkable tool button by hand, with the button's checked state serving as the
 * highlight. The colours are looked up in the current theme at each paint and none are stored, so
 * a repaint is enough to show a new state or theme.
 */
#include "ui/viewer/widgets/top_bar_button.h"

#include "ui/common/app_theme.h"
#include "ui/common/focus_ring.h"
#include "ui/common/icons.h"

#include <QPainter>

namespace {

constexpr int kIconSize = 18;
constexpr int kButtonSize = 32;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

} // namespace

TopBarButton::TopBarButton(char16_t glyph, const QString& name, QWidget* parent)
    : QToolButton(parent)
    , _glyph(glyph) {
    // `setHighlighted` depends on this: `setChecked` does nothing on a button that is not
    // checkable.
    setCheckable(true);
    setAccessibleName(name);
    setToolTip(name);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kButtonSize, kButtonSize);
}

void TopBarButton::setHighlighted(bool on) {
    setChecked(on);
    update();
}

void TopBarButton::setIconRole(QColor ColorScheme::*role) {
    _iconRole = role;
    update();
}

void TopBarButton::setBackgroundShown(bool shown) {
    _backgroundShown = shown;
    update();
}

QColor TopBarButton::iconColor() const {
    const ColorScheme& theme = AppTheme::current();
    // The role is a pointer to a member, so it picks its colour from whichever theme is current.
    if (_iconRole)
        return theme.*_iconRole;
    return isHighlighted() ? theme.primary : theme.onSurface;
}

void TopBarButton::paintEvent(QPaintEvent*) {
    const ColorScheme& theme = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isHighlighted() ? withAlpha(theme.primary, kHighlightAlpha)
                               : withAlpha(theme.onSurface, 0.05));
    if (_backgroundShown)
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    if (hasFocus())
        drawFocusRing(p, QRectF(rect()), 6);
    // Centres the icon: (32 - 18) / 2 leaves 7 pixels on each side.
    const QRect iconRect((width() - kIconSize) / 2, (height() - kIconSize) / 2, kIconSize,
                         kIconSize);
    Icons::icon(_glyph, iconColor(), kIconSize).paint(&p, iconRect);
}
