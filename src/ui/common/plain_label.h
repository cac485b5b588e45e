#pragma once

#include <QColor>
#include <QString>

#include <functional>

struct ColorScheme;
class QLabel;
class QWidget;

// A centred, wrapping label of plain text (never read as markup) in one colour and pixel size.
QLabel* makePlainLabel(const QString& text, const QColor& color, int pixelSize, QWidget* parent);

// Keeps the text of `widget` in `color` (a theme role, read anew) through every change of theme.
// Returns the restyle, to run again when what `color` depends on changes (an error shown, say).
std::function<void()> followTextColor(QWidget* widget, const std::function<QColor()>& color);
// Fills the background of `widget` (its background role) with `role` of the current theme, through
// every change of theme.
void followBackgroundColor(QWidget* widget, QColor ColorScheme::*role);
