#pragma once

#include <QColor>
#include <QString>

struct ColorScheme;
class QLabel;
class QWidget;

// A centred, wrapping label of plain text (never read as markup) in one colour and pixel size.
QLabel* makePlainLabel(const QString& text, const QColor& color, int pixelSize, QWidget* parent);

// Keeps the text of `widget` in `role` of the program's theme, through every change of theme.
void followTextColor(QWidget* widget, QColor ColorScheme::*role);
