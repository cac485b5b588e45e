/*
 * Fills all five slots in one arg() call, so a percent sign inside either rule is never taken for
 * a slot.
 */
#include "ui/common/menu_style.h"

#include "ui/common/app_theme.h"

QString themedMenuStyle(const QString& menuRule, const QString& itemRule) {
    const ColorScheme& theme = AppTheme::current();
    return QStringLiteral("QMenu{background:%1;color:%2;%3}"
                          "QMenu::item{%4}"
                          "QMenu::item:selected{background:%5;}")
        .arg(theme.surfaceContainerLowest.name(), theme.onSurface.name(), menuRule, itemRule,
             theme.surfaceContainerHigh.name());
}
