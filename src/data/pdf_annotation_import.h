#pragma once

#include "domain/models/archive.h"
#include "pdf/annotations/annotation_export.h"
#include "pdf/pdf_page_text.h"

#include <QHash>
#include <QSet>

#include <memory>

// What importing a PDF's annotations into an archive adds (nothing is added yet: the caller
// puts the marks into the archive as one edit).
struct PdfAnnotationImport {
    QList<MarkerPtr> markers;
    QList<StrokePtr> strokes;
    int imported = 0;     // annotations of the file that became the marks above
    int alreadyThere = 0; // annotations the archive holds already
    int skipped = 0;      // off their page, on a page the document lacks, or with nothing to draw
    // The keys (StoredAnnotation::key) of the file's annotations the archive shows already, and
    // of those it shows once the marks above are in: the engine need not draw them.
    QSet<QString> keysThere;
    QSet<QString> keysImported;
};

// The file's annotations as the archive's markers and strokes: text markup becomes markers over
// the lines its quadrilaterals cover (either corner order; the marked text is taken from the
// page's character boxes), ink becomes pen strokes (marker strokes when see-through), squares,
// circles, lines and arrows shapes, polygons closed pen strokes and free text texts.
//
// An annotation is already there when the archive holds a mark whose annotation
// (pdfAnnotationsFromArchive) has the file's /NM, as in a file Lekto wrote, or is the very
// annotation this import would make, as in a file imported before. `pages` holds the geometry
// of every page with annotations and `texts` their text where the engine has one; marks are
// clipped to their page. Pure: no file is read.
PdfAnnotationImport
importPdfAnnotations(const QList<pdfannotations::StoredAnnotation>& found, const Archive& archive,
                     const QHash<int, PdfPageGeometry>& pages,
                     const QHash<int, std::shared_ptr<const PdfPageText>>& texts);
