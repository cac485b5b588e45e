#pragma once

#include <QString>

class PdfToolForm;

// The forms of the one-file tools, each a PdfToolForm with the tool's options. The tab label of
// each is its card's title.
namespace PdfToolForms {

PdfToolForm* compress();
PdfToolForm* encrypt();
PdfToolForm* decrypt();
PdfToolForm* watermark();
// "PDF 转换" offers every format; "PDF 转 Word", "PDF 转 Excel" and "PDF 转 PPT" are the same
// form fixed to one.
PdfToolForm* convert();
PdfToolForm* convertToWord();
PdfToolForm* convertToExcel();
PdfToolForm* convertToPowerPoint();
// "PDF OCR": an invisible text layer over the scanned pages, in the installed languages chosen.
PdfToolForm* ocr();

} // namespace PdfToolForms
