#pragma once

#include "ocr/ocr_page.h"
#include "pdf/pdf_page_text.h"

#include <memory>

namespace ocr {

// Whether a space follows word `index` of the page: between words of one line, except between
// two Chinese characters, which are written without spaces (the recogniser gives each as a word).
bool spaceFollows(const OcrPage& page, int index);

// The recognised words as the page's text, in the engine's terms: one line of text per line of
// words, a space between words as spaceFollows() says, every character with its box in page
// units, so that selection, search and markup treat the scan as a text page.
std::shared_ptr<const PdfPageText> pageText(const OcrPage& page, const PdfPageGeometry& geometry);

} // namespace ocr
