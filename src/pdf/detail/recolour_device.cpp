/*
 * A MuPDF device that stands in front of another one and forwards each drawing call to it with the
 * colours changed. Fills, strokes, text and image masks get their colour from mapped(); shadings
 * and images keep their own colours and are faded through imageAlpha(). Clips, groups, tiles and
 * layers pass unchanged, which keeps the target's nesting in step. Between beginMask() and
 * endMask() both changes are suspended. The mask depth and the one-colour cache live in the
 * device, so it serves one thread at a time.
 */
#include "pdf/detail/recolour_device.h"

#include "pdf/detail/page_colour_map.h"

#include <algorithm>
#include <new>

namespace pdf_detail {

namespace {

// Allocated by MuPDF (fz_calloc): plain members only, built in place and never destroyed.
struct RecolourDevice {
    // Must stay the first member: MuPDF hands the hooks a pointer to it, and self() casts that
    // pointer to the whole struct.
    fz_device super;
    // Borrowed: no reference is taken, and closing or dropping this device leaves it alone, so it
    // has to outlive this device.
    fz_device* target;
    PageColourMap map;
    float imageAlpha;
    int maskDepth; // > 0 while a soft mask's content is drawn
    // The last colour mapped: text and drawings come in long runs of one colour.
    fz_colorspace* lastSpace;
    float lastIn[FZ_MAX_COLORS];
    int lastN;
    float lastOut[3];
};

RecolourDevice* self(fz_device* dev) {
    return reinterpret_cast<RecolourDevice*>(dev);
}

// The colour to draw with, in device RGB: mapped, or `color` itself inside a mask.
struct Colour {
    fz_colorspace* space;
    const float* values;
};

// The returned pointer is either the caller's own array or lastOut, which the next mapped colour
// overwrites, so pass it on at once and don't keep it.
Colour mapped(fz_context* ctx, fz_device* dev, fz_colorspace* space, const float* color,
              fz_color_params params) {
    RecolourDevice* d = self(dev);
    // A luminosity mask turns brightness into opacity: with a dark paper, mapped white would
    // become dark and hide what the mask should show. Returning early on a null space also keeps
    // it from matching the null lastSpace of a new device.
    if (d->maskDepth > 0 || !space)
        return {space, color};
    const int n = fz_colorspace_n(ctx, space);
    bool same = space == d->lastSpace && n == d->lastN;
    for (int i = 0; same && i < n; ++i)
        same = color[i] == d->lastIn[i];
    if (!same) {
        // Grey and RGB, nearly every colour of a typeset page, without a colour-management
        // round trip per colour.
        float rgb[3];
        // These compare pointers, so only MuPDF's own device spaces take the short way; any other
        // space, CMYK or an ICC grey for instance, is converted.
        if (space == fz_device_gray(ctx))
            rgb[0] = rgb[1] = rgb[2] = color[0];
        else if (space == fz_device_rgb(ctx))
            std::copy(color, color + 3, rgb);
        else
            fz_convert_color(ctx, space, color, fz_device_rgb(ctx), rgb, nullptr, params);
        // The cache is written only from here on, after the conversion that may throw, so a
        // failure leaves the previous entry whole. As an example of the half added below, byte 51
        // is stored as 51.5 / 255, and times 255 that truncates back to 51.
        const auto bytes = d->map.map(rgb[0], rgb[1], rgb[2]);
        // The draw device truncates colour * 255 to a byte: the middle of the byte's range lands
        // on it exactly.
        for (int i = 0; i < 3; ++i)
            d->lastOut[i] = (bytes[i] + 0.5f) / 255.0f;
        d->lastSpace = space;
        d->lastN = n;
        for (int i = 0; i < n && i < FZ_MAX_COLORS; ++i)
            d->lastIn[i] = color[i];
    }
    return {fz_device_rgb(ctx), d->lastOut};
}

float imageAlpha(fz_device* dev, float alpha) {
    RecolourDevice* d = self(dev);
    return d->maskDepth > 0 ? alpha : alpha * d->imageAlpha;
}

void fillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_colorspace* space, const float* color, float alpha, fz_color_params params) {
    const Colour c = mapped(ctx, dev, space, color, params);
    fz_fill_path(ctx, self(dev)->target, path, evenOdd, ctm, c.space, c.values, alpha, params);
}

void strokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* space, const float* color, float alpha,
                fz_color_params params) {
    const Colour c = mapped(ctx, dev, space, color, params);
    fz_stroke_path(ctx, self(dev)->target, path, stroke, ctm, c.space, c.values, alpha, params);
}

// A clip has a shape but no colour. It still has to reach the target, because popClip() forwards
// the matching pop.
void clipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_rect scissor) {
    fz_clip_path(ctx, self(dev)->target, path, evenOdd, ctm, scissor);
}

void clipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    fz_clip_stroke_path(ctx, self(dev)->target, path, stroke, ctm, scissor);
}

void fillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_colorspace* space, const float* color, float alpha, fz_color_params params) {
    const Colour c = mapped(ctx, dev, space, color, params);
    fz_fill_text(ctx, self(dev)->target, text, ctm, c.space, c.values, alpha, params);
}

void strokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* space, const float* color, float alpha,
                fz_color_params params) {
    const Colour c = mapped(ctx, dev, space, color, params);
    fz_stroke_text(ctx, self(dev)->target, text, stroke, ctm, c.space, c.values, alpha, params);
}

void clipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_rect scissor) {
    fz_clip_text(ctx, self(dev)->target, text, ctm, scissor);
}

void clipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    fz_clip_stroke_text(ctx, self(dev)->target, text, stroke, ctm, scissor);
}

void ignoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    fz_ignore_text(ctx, self(dev)->target, text, ctm);
}

// A shading carries its colours inside the fz_shade, out of reach of mapped(), so it is faded like
// an image.
void fillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params params) {
    fz_fill_shade(ctx, self(dev)->target, shade, ctm, imageAlpha(dev, alpha), params);
}

void fillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
               fz_color_params params) {
    fz_fill_image(ctx, self(dev)->target, image, ctm, imageAlpha(dev, alpha), params);
}

// An image mask is a stencil painted in one colour, so it is mapped like text and not faded.
void fillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                   fz_colorspace* space, const float* color, float alpha, fz_color_params params) {
    const Colour c = mapped(ctx, dev, space, color, params);
    fz_fill_image_mask(ctx, self(dev)->target, image, ctm, c.space, c.values, alpha, params);
}

void clipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                   fz_rect scissor) {
    fz_clip_image_mask(ctx, self(dev)->target, image, ctm, scissor);
}

// Also ends the clipping that a finished mask leaves in force. The depth is not touched here:
// endMask() has already lowered it, so the content drawn through the mask is mapped.
void popClip(fz_context* ctx, fz_device* dev) {
    fz_pop_clip(ctx, self(dev)->target);
}

// A depth and not a flag, because a mask's content may hold another mask: 1, 2, then 1 again still
// leaves colours unmapped until the outer one ends. The backdrop belongs to the mask as well and
// goes through unmapped.
void beginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* space,
               const float* backdrop, fz_color_params params) {
    ++self(dev)->maskDepth;
    fz_begin_mask(ctx, self(dev)->target, area, luminosity, space, backdrop, params);
}

void endMask(fz_context* ctx, fz_device* dev) {
    --self(dev)->maskDepth;
    fz_end_mask(ctx, self(dev)->target);
}

// The blend mode is passed on as it is, so the target blends colours that are already mapped.
void beginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* space, int isolated,
                int knockout, int blendmode, float alpha) {
    fz_begin_group(ctx, self(dev)->target, area, space, isolated, knockout, blendmode, alpha);
}

void endGroup(fz_context* ctx, fz_device* dev) {
    fz_end_group(ctx, self(dev)->target);
}

// The target's answer must be returned: nonzero tells the caller that the tile came from the cache
// and its content need not be drawn again.
int beginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep,
              fz_matrix ctm, int id) {
    return fz_begin_tile_id(ctx, self(dev)->target, area, view, xstep, ystep, ctm, id);
}

void endTile(fz_context* ctx, fz_device* dev) {
    fz_end_tile(ctx, self(dev)->target);
}

void renderFlags(fz_context* ctx, fz_device* dev, int set, int clear) {
    fz_render_flags(ctx, self(dev)->target, set, clear);
}

void setDefaultColorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* spaces) {
    fz_set_default_colorspaces(ctx, self(dev)->target, spaces);
}

void beginLayer(fz_context* ctx, fz_device* dev, const char* name) {
    fz_begin_layer(ctx, self(dev)->target, name);
}

void endLayer(fz_context* ctx, fz_device* dev) {
    fz_end_layer(ctx, self(dev)->target);
}

} // namespace

fz_device* newRecolourDevice(fz_context* ctx, fz_device* target, const PdfPageColours& colours) {
    // The memory comes zeroed, which is the starting state the hooks rely on: maskDepth 0 and a
    // null lastSpace, so the first colour cannot hit the cache.
    RecolourDevice* d = fz_new_derived_device(ctx, RecolourDevice);
    d->target = target;
    // Placement new, since MuPDF allocates raw memory and runs no constructor. No destructor runs
    // either, so PageColourMap must go on holding plain values only.
    new (&d->map) PageColourMap(colours);
    d->imageAlpha = 1.0f - colours.imageDim;
    // MuPDF skips a hook that is null, so a drawing call without a forwarder here would silently
    // vanish from the page.
    d->super.fill_path = fillPath;
    d->super.stroke_path = strokePath;
    d->super.clip_path = clipPath;
    d->super.clip_stroke_path = clipStrokePath;
    d->super.fill_text = fillText;
    d->super.stroke_text = strokeText;
    d->super.clip_text = clipText;
    d->super.clip_stroke_text = clipStrokeText;
    d->super.ignore_text = ignoreText;
    d->super.fill_shade = fillShade;
    d->super.fill_image = fillImage;
    d->super.fill_image_mask = fillImageMask;
    d->super.clip_image_mask = clipImageMask;
    d->super.pop_clip = popClip;
    d->super.begin_mask = beginMask;
    d->super.end_mask = endMask;
    d->super.begin_group = beginGroup;
    d->super.end_group = endGroup;
    d->super.begin_tile = beginTile;
    d->super.end_tile = endTile;
    d->super.render_flags = renderFlags;
    d->super.set_default_colorspaces = setDefaultColorspaces;
    d->super.begin_layer = beginLayer;
    d->super.end_layer = endLayer;
    return &d->super;
}

} // namespace pdf_detail
