#pragma once

// Private to src/pdf/annotations: appearance streams the writer makes itself, where MuPDF's
// would not show the annotation as Lekto does.

#include "pdf/annotations/pdf_annotation.h"
#include "pdf/tools/detail/tool_doc.h"

namespace pdfannotations::detail {

// A free text's appearance: its lines drawn from the top-left of `shownBox` (the box on the page
// as shown, y down, in the coordinates `ctm` maps page space to) upright on the shown page, in
// Noto Sans CJK, whose glyphs the text needs are embedded (a Type0/CIDFontType2 subset made by
// Qt) with a ToUnicode map, so that other readers show the text and copying gives it. A form
// XObject of `doc` whose /Matrix places it on `shownBox`; a new reference. Throws PdfError. Draws
// with Qt: call it outside any fz_try.
pdf_obj* freeTextAppearance(pdf_detail::ToolContext& context, pdf_detail::ToolDoc& doc,
                            const PdfAnnotation& annotation, fz_rect shownBox, fz_matrix ctm);

// The free text's /RC (rich text) and /DS (default style), for readers that draw it afresh.
QByteArray freeTextRichText(const PdfAnnotation& annotation);
QByteArray freeTextStyle(const PdfAnnotation& annotation);

// A dashed or dotted underline's appearance content in page space (MuPDF draws every underline
// solid): a line under each quad in its colour, its opacity from the ExtGState named "H". Empty
// for other annotations.
QByteArray underlineContent(const PdfAnnotation& annotation);
// The dash and the gap of the underline's line (for its /BS), as the content draws them.
QList<double> underlineDashes(const PdfAnnotation& annotation);

} // namespace pdfannotations::detail
