#include "ui/common/icon_button.h"

#include "app/icons.h"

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
