#pragma once

// Private to src/pdf/tools: changes that tools which draw on existing pages make to a page
// object. Both throw MuPDF errors: call them inside fz_try.

#include "pdf/detail/mupdf_engine.h"

namespace pdftools::detail {

// Adds a content stream of `text` to the page's /Contents (one stream or an array), before the
// page's own content when `atFront`.
void addContent(fz_context* ctx, pdf_document* doc, pdf_obj* page, const char* text, bool atFront);
// The same for content already deflated (zlib): `size` bytes at `deflated`, kept so in memory
// until the file is written, for content too large to hold plainly for every page at once.
void addDeflatedContent(fz_context* ctx, pdf_document* doc, pdf_obj* page,
                        const unsigned char* deflated, size_t size, bool atFront);

// The page's own Resources, made from inherited ones when it has none, so that a change does not
// reach other pages sharing a dictionary.
pdf_obj* ownResources(fz_context* ctx, pdf_document* doc, pdf_obj* page);

// A page object with the transform from its content space to the page as shown (points, y
// down, rotation applied) and the shown page's box in that space.
struct ShownPage {
    pdf_obj* page = nullptr;
    fz_matrix ctm = fz_identity;
    fz_rect shown = fz_empty_rect;
};
ShownPage shownPage(fz_context* ctx, pdf_document* doc, int index);

} // namespace pdftools::detail
