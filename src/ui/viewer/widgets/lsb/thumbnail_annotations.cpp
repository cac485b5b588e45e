/*
 * Draws strokes and markers over a page thumbnail. Stroke images are cached per page, marked stale
 * when the annotations change, and dropped by keepPages or when a page has no strokes left;
 * markers are painted afresh on each call.
 */
#include "ui/viewer/widgets/lsb/thumbnail_annotations.h"

#include "ui/overlay_canvas/stroke_image.h"
#include "ui/overlay_marker/marker_painter.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"

#include <QPainter>

ThumbnailAnnotations::ThumbnailAnnotations(const MarkerViewModel* marker, ReaderViewModel* reader,
                                           std::function<void()> repaint, QObject* parent)
    : QObject(parent)
    , _marker(marker)
    , _reader(reader)
    , _repaint(std::move(repaint)) {
    if (!marker)
        return;
    // Images are marked stale before the repaint is asked for, so the next paint does not reuse
    // old strokes.
    connect(marker, &MarkerViewModel::changed, this, [this] {
        for (auto& [page, image] : _strokes)
            image->invalidate();
        _repaint();
    });
}

ThumbnailAnnotations::~ThumbnailAnnotations() = default;

void ThumbnailAnnotations::paint(QPainter& canvas, int page, QSizeF pageSize,
                                 const QRectF& pageRect) {
    const Archive* archive = _marker ? _marker->archive() : nullptr;
    if (!archive || pageRect.isEmpty())
        return;
    if (const QList<StrokePtr>* strokes = archive->strokes.list(page)) {
        std::unique_ptr<StrokeImage>& image = _strokes[page];
        // An image is tied to one page size, so a different size needs a new one. It receives the
        // repaint callback to ask for another paint.
        if (!image || image->pageSize() != pageSize)
            image = std::make_unique<StrokeImage>(pageSize, _repaint);
        const QSizeF view = pageRect.size();
        const QRect whole(QPoint(), view.toSize());
        image->update(*strokes, view, whole, canvas.device()->devicePixelRatioF());
        canvas.save();
        // The image draws from the origin, so the canvas is moved to the page's corner and
        // restored before the markers, which take pageRect themselves.
        canvas.translate(pageRect.topLeft());
        image->draw(canvas, whole, view);
        canvas.restore();
    } else {
        _strokes.erase(page);
    }
    // Markers need the page's own geometry; a page whose size is not read yet shows them later.
    const std::shared_ptr<PdfDocument> document = _reader->controller()->document();
    if (const PdfPageGeometry* geometry = document ? document->knownPage(page) : nullptr)
        paintMarkers(*_marker, canvas, pageRect, *geometry);
}

void ThumbnailAnnotations::keepPages(int first, int last) {
    // Both ends are kept: with 3 and 8, the images of pages 3 to 8 stay.
    std::erase_if(_strokes,
                  [&](const auto& entry) { return entry.first < first || entry.first > last; });
}
