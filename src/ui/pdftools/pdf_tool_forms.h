#pragma once

#include <QString>

class PdfToolForm;

// The forms of the one-file tools, each a PdfToolForm with the tool's options. The tab label of
// each is its card's title.
namespace PdfToolForms {

PdfToolForm* pageEditing();
PdfToolForm* compress();
PdfToolForm* encrypt();
PdfToolForm* decrypt();
PdfToolForm* watermark();
// "PDF 转换" offers every format; "PDF 转 Word" is the same form fixed to .docx.
PdfToolForm* convert();
PdfToolForm* convertToWord();

} // namespace PdfToolForms
