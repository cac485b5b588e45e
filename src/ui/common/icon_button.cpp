/*
 * Builds flat tool buttons around a rendered glyph; the themed variant reuses the fixed-colour one
 * and then redraws the icon on each change of theme.
 */
#include "ui/common/icon_button.h"

#include "ui/common/app_theme.h"
#include "ui/common/icons.h"

#include <QToolButton>

QToolButton* makeIconButton(char16_t glyph, const QColor& color, int iconSize, const QString& name,
                            QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(Icons::icon(glyph, color, iconSize));
    button->setIconSize({iconSize, iconSize});
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(name);
    return button;
}

QToolButton* makeIconButton(char16_t glyph, QColor ColorScheme::*role, int iconSize,
                            const QString& name, QWidget* parent) {
    // The invalid colour is only a placeholder: follow() runs the lambda straight away, which sets
    // the icon in the role's colour.
    QToolButton* button = makeIconButton(glyph, QColor(), iconSize, name, parent);
    // The button is also the owner, so restyling ends with it and the captured pointer stays
    // valid.
    AppTheme::follow(button, [button, glyph, role, iconSize] {
        button->setIcon(Icons::icon(glyph, AppTheme::current().*role, iconSize));
    });
    return button;
}
