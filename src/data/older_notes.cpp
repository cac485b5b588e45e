/*
 * Looks up an earlier archive for a document through the notes index, loads it and tests each
 * marker against the text of the present pages. The lookup also records the document, so find()
 * has an effect on disk even when it returns null. Strokes are passed on as they are, because only
 * markers are tied to text.
 */
#include "data/older_notes.h"

#include "data/book_fingerprint.h"
#include "data/notes_index.h"
#include "data/repositories/archive_repository.h"
#include "pdf/pdf_document.h"
#include "utils/logger.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Whether a character of the page lies in one of the marker's rectangles.
bool findsText(const PdfDocument& document, const Marker& marker) {
    if (marker.pageNumber < 1 || marker.pageNumber > document.pageCount())
        return false;
    std::shared_ptr<const PdfPageText> text;
    try {
        text = document.pageText(marker.pageNumber);
    } catch (const PdfError&) {
        return false;
    }
    // Points come in pairs, two corners to a rectangle; an odd last point is ignored. One
    // rectangle with text under it is enough.
    for (qsizetype i = 0; i + 1 < marker.points.size(); i += 2) {
        const QPointF a = marker.points[i];
        const QPointF b = marker.points[i + 1];
        const QRectF place = text->geometry().toPageUnits({a.x(), a.y(), b.x(), b.y()});
        const QList<QRectF>& boxes = text->charBoxes();
        if (std::any_of(boxes.begin(), boxes.end(), [&place](const QRectF& box) {
                return !box.isEmpty() && place.contains(box.center());
            }))
            return true;
    }
    return false;
}

} // namespace

namespace OlderNotes {

std::shared_ptr<Archive> find(const PdfDocument& document, const QString& md5) {
    // Taken from the archive's own path, so the index is looked for beside the archives.
    const QString folder = QFileInfo(ArchiveRepository::archivePath(md5)).absolutePath();
    const std::optional<QString> older =
        NotesIndex(folder).recordAndFindOlder(md5, BookFingerprint::of(document));
    if (!older)
        return nullptr;
    Book book;
    book.md5 = *older;
    std::shared_ptr<Archive> archive;
    try {
        archive = std::make_shared<Archive>(ArchiveRepository().loadArchive(book));
    } catch (const std::exception& e) {
        logger().warning(QStringLiteral("The notes of an earlier version could not be read"),
                         QString::fromUtf8(e.what()));
        return nullptr;
    }
    if (archive->markers.isEmpty() && archive->strokes.isEmpty())
        return nullptr;
    // A marker on a page this version no longer has, or whose text cannot be read, counts as
    // displaced too.
    for (const auto& [page, markers] : archive->markers)
        for (const MarkerPtr& marker : markers)
            marker->displaced = !findsText(document, *marker);
    return archive;
}

} // namespace OlderNotes
