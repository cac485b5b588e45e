#pragma once

#include "pdf/annotations/pdf_annotation.h"
#include "pdf/tools/pdf_tools.h"

class PdfDocument;

// Standard annotations in and out of PDF files. Same rules as the PDF tools (pdf_tools.h): the
// input is read in place and never changed, the output appears whole or not at all, the
// functions block (call them from a worker) and fail with PdfError.
namespace pdfannotations {

struct ExportOptions {
    QString password; // of an encrypted input; the copy is encrypted alike
    // The annotations' appearances are drawn into the page content instead, and the annotations
    // left out, for readers that do not show annotations. Those already in the file stay.
    bool flatten = false;
};

// A copy of `input` with `annotations` added; the annotations already in the file stay as
// they are. A page number outside the document is refused before anything is written.
void exportAnnotations(const QString& input, const QList<PdfAnnotation>& annotations,
                       const pdftools::Output& output, const ExportOptions& options = {},
                       const pdftools::Progress& progress = {});

// The annotations of the kinds above in the file, page by page, with their stored values
// (QuadPoints, InkList, vertices and /Rect corners as the file has them).
struct StoredAnnotation {
    PdfAnnotation annotation;
    QString name;         // /NM
    bool hasAppearance{}; // a normal appearance stream (/AP /N)
    // What the renderer knows it by (see PdfDocument::setHiddenAnnotations): the /NM, or for
    // one without, its object number.
    QString key;
};
QList<StoredAnnotation> readAnnotations(const QString& path);
// The same for a file that needs its password; throws PdfError(passwordProtected) without it.
QList<StoredAnnotation> readAnnotations(const QString& path, const QString& password);
// The same from a document the reader has open (it needs no password again).
QList<StoredAnnotation> readAnnotations(const PdfDocument& document);

// The key of an annotation with this /NM and object number (0 for one stored inside its page's
// list); empty when it has neither.
QString annotationKey(const QString& name, int objectNumber);

} // namespace pdfannotations
