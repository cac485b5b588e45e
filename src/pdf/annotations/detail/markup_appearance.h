#pragma once

// Private to src/pdf/annotations: appearance streams the writer makes itself, where MuPDF's
// would not show the annotation as Lekto does.

#include "pdf/annotations/pdf_annotation.h"
#include "pdf/tools/detail/tool_doc.h"

#include <vector>

namespace pdfannotations::detail {

// A free text and where it is shown: `shownBox` is its box on the page as shown (y down, in the
// coordinates the page's `ctm` maps page space to).
struct FreeTextBox {
    const PdfAnnotation* annotation = nullptr;
    fz_rect shownBox{};
};

// The appearances of a page's free texts, in the order of `boxes`: each one's lines drawn from
// the top-left of its box upright on the shown page, in Noto Sans CJK, whose glyphs the texts
// need are embedded (one Type0/CIDFontType2 subset made by Qt, which the forms share) with a
// ToUnicode map, so that other readers show the text and copying gives it. Form XObjects of `doc`
// whose /Matrix places each on its box; new references. Throws PdfError. Draws with Qt: call it
// outside any fz_try.
std::vector<pdf_obj*> freeTextAppearances(pdf_detail::ToolContext& context,
                                          pdf_detail::ToolDoc& doc,
                                          const std::vector<FreeTextBox>& boxes, fz_matrix ctm);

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
