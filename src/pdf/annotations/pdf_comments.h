#pragma once

#include "pdf/pdf_geometry.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class PdfDocument;

// The comment an annotation already in a PDF carries (a note, a highlight with a remark, a
// free text…), as another reader wrote it. Plain values, for any thread.
struct PdfComment {
    QString subtype;    // the annotation's /Subtype as the file names it: "Text", "Highlight", …
    int pageNumber = 0; // 1-based
    PageSpaceRect rect; // its /Rect
    QString author;     // /T
    QDateTime date;     // /M, else /CreationDate; invalid when neither reads as a date
    QString text;       // /Contents, else its popup's
    QString name;       // /NM
    friend bool operator==(const PdfComment&, const PdfComment&) = default;
};

namespace pdfannotations {

// The page's annotations that carry a comment, in the file's order. Left out: popups (they show
// their parent's comment), links and form fields (their /Contents describes them), hidden ones
// and those without text. An annotation whose values cannot be read is skipped; a string in an
// unexpected encoding is read as well as it can be. Reads the page's objects only, not its
// content, taking its turn on the document's file like PdfDocument::links(): call it from a
// worker. Throws PdfError like links() (pageOutOfRange, damaged, cancelled).
QList<PdfComment> readComments(const PdfDocument& document, int pageNumber);

// A PDF date ("D:YYYYMMDDHHmmSSOHH'mm'", every part after the year optional, "Z" for UTC) as a
// time with its zone's offset; one without a zone is local time. Invalid when it is not a date.
QDateTime parsePdfDate(const QString& text);

// A PDF text string's bytes as text: UTF-16 with its byte order mark, UTF-8 with or without
// one, else `pdfDocText` (the bytes read as PDFDocEncoding). Line breaks become "\n" and other
// control characters are dropped.
QString decodeTextString(const QByteArray& bytes, const QString& pdfDocText);

} // namespace pdfannotations
