#pragma once

#include "domain/models/archive.h"
#include "pdf/annotations/pdf_annotation.h"
#include "pdf/pdf_geometry.h"

#include <QHash>

// The archive's markers and strokes as the standard PDF annotations other readers show: markers
// become text markup with one quad per marked line (their text is left for the writer to take
// from the page), pens and markers ink, shapes squares, circles, lines and polygons, texts free
// text. `pages` holds the geometry of each page the archive marks; marks on a page it lacks, and
// images (no standard annotation draws a file from disk), are left out. `author` goes into each
// annotation; strokes, which keep no date of their own in the archive, carry the archive's last
// change. Pure: no file is read.
QList<PdfAnnotation> pdfAnnotationsFromArchive(const Archive& archive,
                                               const QHash<int, PdfPageGeometry>& pages,
                                               const QString& author);
