#pragma once

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

// A flat button that shows one icon glyph; `name` is what screen readers announce.
QToolButton* makeIconButton(char16_t glyph, const QColor& color, int iconSize, const QString& name,
                            QWidget* parent);
