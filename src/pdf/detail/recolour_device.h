#pragma once

// Private to src/pdf/: drawing a page in other colours.

#include "pdf/detail/mupdf_engine.h"
#include "pdf/pdf_page_colours.h"

namespace pdf_detail {

// A device that passes everything to `target` with the colours of text, paths and stencil masks
// mapped as PageColourMap says. Images and shadings keep their colours (dimmed as asked); what is
// drawn inside a soft mask is left alone, since it says how opaque things are, not their colour.
// The caller owns the device (fz_close_device, fz_drop_device); it keeps no reference to
// `target`, which must outlive it. Throws through MuPDF (fz_throw) like any device constructor.
fz_device* newRecolourDevice(fz_context* ctx, fz_device* target, const PdfPageColours& colours);

} // namespace pdf_detail
