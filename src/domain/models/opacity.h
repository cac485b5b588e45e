#pragma once

#include <QRgb>

// The one rule by which an opacity becomes an alpha: opacity × 255, rounded half away from zero
// (0.5 → 128, 0.3 → 77, 0.7 → 179). Opacities outside 0..1 are clamped; a NaN counts as opaque,
// so a broken setting never makes a mark vanish.
int alphaFromOpacity(double opacity);

// `color` with its alpha replaced by alphaFromOpacity(opacity).
QRgb withOpacity(QRgb color, double opacity);
