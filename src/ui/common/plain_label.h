#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// A centred, wrapping label of plain text (never read as markup) in one colour and pixel size.
QLabel* makePlainLabel(const QString& text, const QColor& color, int pixelSize, QWidget* parent);
