#include "domain/models/opacity.h"

#include <algorithm>
#include <cmath>

int alphaFromOpacity(double opacity) {
    if (std::isnan(opacity))
        return 255;
    const double scaled = std::clamp(opacity, 0.0, 1.0) * 255.0;
    // 0.7 × 255 is 178.49999999999997 in binary floating point; the opacity the user set is a
    // decimal, so the product is first snapped to a millionth to give the decimal's half its due.
    return int(std::lround(std::round(scaled * 1e6) / 1e6));
}

QRgb withOpacity(QRgb color, double opacity) {
    return (color & 0x00FFFFFFu) | (QRgb(alphaFromOpacity(opacity)) << 24);
}
