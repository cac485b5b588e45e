#pragma once

#include "pdf/annotations/annotation_export.h"

#include <QByteArray>

// XFDF (ISO 19444-1), the XML form of a PDF's annotations, for exchanging them without the PDF:
// text markup with coords (one quadrilateral per line, upper-left, upper-right, lower-left,
// lower-right), ink with its gestures, squares, circles, lines with head and tail, polygons with
// vertices and free text. Pages count from 0, colours are #RRGGBB, title is the author, name
// the /NM, contents the text. Pure: no file is read or written.
namespace pdfannotations {

// Whether the annotation marks text (highlight, underline, squiggly, strike-out).
bool isMarkup(const PdfAnnotation& a);

QByteArray toXfdf(const QList<PdfAnnotation>& annotations, const QString& pdfName = {});

// The annotations of the kinds above, with their names, in document order (`key` stays empty:
// they are drawn by no file). Other standard annotations (notes, stamps, …) are left out and
// counted in `leftOut`. Throws PdfError with a message for the user for text that is not
// well-formed XML or not XFDF, an element XFDF does not define, or a page outside
// 1..pageCount.
QList<StoredAnnotation> fromXfdf(const QByteArray& xfdf, int pageCount, int* leftOut = nullptr);

} // namespace pdfannotations
