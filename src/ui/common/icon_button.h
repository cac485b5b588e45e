#pragma once

#include <QColor>
#include <QString>

struct ColorScheme;
class QToolButton;
class QWidget;

// A flat button that shows one icon glyph; `name` is what screen readers announce.
QToolButton* makeIconButton(char16_t glyph, const QColor& color, int iconSize, const QString& name,
                            QWidget* parent);
// The same, in a colour of the program's theme that follows every change of theme.
QToolButton* makeIconButton(char16_t glyph, QColor ColorScheme::*role, int iconSize,
                            const QString& name, QWidget* parent);
