#pragma once

// Private to src/pdf/: the colour arithmetic of recoloured pages.

#include "pdf/pdf_page_colours.h"

#include <array>

namespace pdf_detail {

// Maps the colours a page draws with onto the chosen paper and ink. In OKLab, a perceptual
// space: the lightness runs from the paper's (for white) to the ink's (for black), the tint moves
// from the paper's to the ink's with it, and the colour's own chroma is added on top, so hues
// survive; a colour the screen cannot show loses chroma, never hue. White lands exactly on the
// paper and black on the ink. Plain arithmetic; use it on any thread.
class PageColourMap {
public:
    explicit PageColourMap(const PdfPageColours& colours);

    // sRGB in 0..1 to the 8-bit sRGB it is drawn as.
    std::array<unsigned char, 3> map(float r, float g, float b) const;

private:
    std::array<float, 3> _paper; // OKLab
    std::array<float, 3> _ink;
};

} // namespace pdf_detail
