#pragma once

#include <QRectF>

class QPainter;

// The keyboard focus ring of the buttons that paint themselves: two pixels of the theme's
// primary colour just inside `rect`, with rounded corners, so that it shows whatever the button
// itself is filled with and in both themes.
void drawFocusRing(QPainter& painter, const QRectF& rect, double radius);
