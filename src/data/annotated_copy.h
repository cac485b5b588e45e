#pragma once

#include "domain/models/archive.h"
#include "pdf/annotations/annotation_export.h"

// A copy of a book's PDF in which the archive's marks are standard PDF annotations (or, flattened,
// page content) that other readers show. Same rules as the PDF tools: the book is never changed,
// the copy appears whole or not at all, the calls block (run them on a worker) and fail with
// PdfError.
namespace annotatedcopy {

// Where the copy goes unless the user says otherwise: "<name>_批注.pdf" beside the book.
QString defaultPath(const QString& pdf);

// The archive the program keeps for the PDF at `pdf` (found by the file's MD5). PdfError when the
// file cannot be read, it has no archive, or the archive cannot be read.
Archive archiveOf(const QString& pdf);

// Writes the copy of `pdf` with `archive`'s marks, placed through the pages' geometry. A mark on
// a page the document lacks is refused before anything is written. `author` goes into /T.
void write(const QString& pdf, const Archive& archive, const QString& author,
           const pdftools::Output& output, const pdfannotations::ExportOptions& options = {},
           const pdftools::Progress& progress = {});

// Writes `archive`'s marks on `pdf`'s pages as XFDF to `output`, with the same refusals as
// write() (a page the document lacks, an output that is the book or exists unasked); `password`
// opens a locked book for its pages' geometry.
void writeXfdf(const QString& pdf, const Archive& archive, const QString& author,
               const pdftools::Output& output, const QString& password = {});

// The name of the account the program runs as, for /T.
QString userName();

} // namespace annotatedcopy
