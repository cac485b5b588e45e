/*
 * Recolours one sRGB colour at a time by way of OKLab. The constructor converts paper and ink
 * once; map() converts its input, places it between the two by lightness, adds the input's chroma
 * and returns through linear RGB to bytes. When the sum leaves the sRGB cube, a short search
 * scales the chroma down. Nothing is written after construction, so calls share no changing state.
 */
#include "pdf/detail/page_colour_map.h"

#include <algorithm>
#include <cmath>

namespace pdf_detail {

namespace {

using Vec = std::array<float, 3>;

float toLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float fromLinear(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Björn Ottosson's OKLab, from and to linear sRGB.
Vec oklab(float r, float g, float b) {
    r = toLinear(r);
    g = toLinear(g);
    b = toLinear(b);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Vec linearRgb(const Vec& lab) {
    const float l = lab[0] + 0.3963377774f * lab[1] + 0.2158037573f * lab[2];
    const float m = lab[0] - 0.1055613458f * lab[1] - 0.0638541728f * lab[2];
    const float s = lab[0] - 0.0894841775f * lab[1] - 1.2914855480f * lab[2];
    const float l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return {4.0767416621f * l3 - 3.3077115913f * m3 + 0.2309699292f * s3,
            -1.2684380046f * l3 + 2.6097574011f * m3 - 0.3413193965f * s3,
            -0.0041960863f * l3 - 0.7034186147f * m3 + 1.7076147010f * s3};
}

// The slack absorbs float error from the matrices: without it a colour right on the edge, such as
// a pure white paper, could count as outside and lose chroma. toByte() clamps what it lets
// through.
bool inGamut(const Vec& rgb) {
    constexpr float slack = 1e-4f;
    return std::all_of(rgb.begin(), rgb.end(),
                       [](float c) { return c >= -slack && c <= 1.0f + slack; });
}

Vec oklabOf(QRgb c) {
    return oklab(qRed(c) / 255.0f, qGreen(c) / 255.0f, qBlue(c) / 255.0f);
}

unsigned char toByte(float linear) {
    return static_cast<unsigned char>(
        std::lround(std::clamp(fromLinear(std::clamp(linear, 0.0f, 1.0f)), 0.0f, 1.0f) * 255.0f));
}

} // namespace

PageColourMap::PageColourMap(const PdfPageColours& colours)
    : _paper(oklabOf(colours.paper))
    , _ink(oklabOf(colours.ink)) {}

std::array<unsigned char, 3> PageColourMap::map(float r, float g, float b) const {
    const Vec in =
        oklab(std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f));
    // White has lightness 1 and gives t = 0, the paper; black gives t = 1, the ink. The clamp
    // catches a white whose computed lightness rounds to just above 1.
    const float t = std::clamp(1.0f - in[0], 0.0f, 1.0f);
    const Vec base{_paper[0] + t * (_ink[0] - _paper[0]), _paper[1] + t * (_ink[1] - _paper[1]),
                   _paper[2] + t * (_ink[2] - _paper[2])};
    auto withChroma = [&](float k) {
        return linearRgb({base[0], base[1] + k * in[1], base[2] + k * in[2]});
    };
    Vec rgb = withChroma(1.0f);
    if (!inGamut(rgb)) {
        // The most of the colour's chroma that fits, found by halving; the tint alone fits.
        float fits = 0.0f, fails = 1.0f;
        // Eight halvings narrow the factor to 1/256. With a limit of 0.3 the tries run 0.5
        // (fails), 0.25 (fits), 0.375 (fails) and so on; `fits` moves only to a factor that
        // passed.
        for (int i = 0; i < 8; ++i) {
            const float k = (fits + fails) / 2;
            (inGamut(withChroma(k)) ? fits : fails) = k;
        }
        rgb = withChroma(fits);
    }
    return {toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2])};
}

} // namespace pdf_detail
