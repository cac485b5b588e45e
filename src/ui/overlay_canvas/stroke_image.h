#pragma once

#include "domain/models/stroke.h"

#include <QFutureWatcher>
#include <QImage>
#include <QRegion>
#include <QTransform>

#include <atomic>
#include <functional>
#include <memory>

// Page units to the pixels of a view of `viewSize` showing a page of `pageSize` (x and y apart,
// so a view that does not keep the page's aspect ratio stretches the strokes like the page).
QTransform pageToView(QSizeF pageSize, QSizeF viewSize);

// Draws `stroke` on a canvas in page units at `pixelsPerUnit`: a freehand line is drawn through
// the points at least a fraction of a pixel apart, which looks the same at this zoom and costs
// far less for a stroke of many points; a long opaque one is drawn in pieces, since the cost of
// one path grows faster than its length. The stroke's own points are untouched. Stops between
// pieces once `cancelled` (optional) is set.
void drawStrokeAtZoom(QPainter& canvas, const Stroke& stroke, double pixelsPerUnit,
                      const std::atomic_bool* cancelled = nullptr);

// The image of one page's finished strokes over an area of the page's view, at one zoom.
//
// Each update() compares the strokes with those on the image and redraws only what changed:
// strokes appended at the end are drawn on top; otherwise the region the changed strokes covered
// before and cover now is cleared and every stroke crossing it is drawn again, clipped to it.
// Work of more than a few hundred points (a whole page at a new zoom, a region crossed by a long
// stroke) is drawn on a worker of workPool() from copies of the strokes; the image shown until
// then is the previous one (scaled when the zoom changed), and `arrived` is called on the UI
// thread when the new one is there. Strokes whose points change in place are found by comparing
// their geometry after invalidate().
//
// A caller that moves its strokes about (a selection being dragged) says how far it moved them in
// all: an image drawn when that was A is shown shifted by the distance moved since, until the
// image of the strokes where they are now is there.
//
// UI thread only.
class StrokeImage {
public:
    StrokeImage(QSizeF pageSize, std::function<void()> arrived);
    ~StrokeImage();
    StrokeImage(const StrokeImage&) = delete;
    StrokeImage& operator=(const StrokeImage&) = delete;

    // Some strokes may have changed in place: the next update() compares their geometry.
    void invalidate() { _verify = true; }
    // Brings the image to `strokes` (in drawing order) for a view of `viewSize` pixels, covering
    // `area` of it (view pixels) at device pixel ratio `dpr`; `moved` (page units) as above.
    void update(const QList<StrokePtr>& strokes, QSizeF viewSize, const QRect& area, qreal dpr,
                QPointF moved = {});
    // Draws the image's part inside `region` (view pixels) for a view of `viewSize`.
    void draw(QPainter& canvas, const QRect& region, QSizeF viewSize, QPointF moved = {}) const;
    QSizeF pageSize() const { return _pageSize; }
    // An image is being drawn off the UI thread.
    bool isBuilding() const { return _job != nullptr; }

private:
    struct Entry {
        StrokePtr stroke;
        QRect viewBounds; // where it is drawn, view pixels
        double checksum;  // of its points, to notice a change in place
        qsizetype weight; // its points: the cost of drawing it
    };
    struct Geometry {
        QSizeF viewSize;
        QRect area;
        qreal dpr = 0;
        bool operator==(const Geometry&) const = default;
    };

    Entry _entryFor(const StrokePtr& stroke, const QTransform& toView) const;
    // Draws `toDraw` into `base` (a new image when null) inside `dirty`, cleared first when
    // `clear`; on a worker when the work is large and every stroke can be drawn there.
    void _redraw(QImage base, const Geometry& geometry, const QRegion& dirty, bool clear,
                 const QList<StrokePtr>& toDraw, QList<Entry> entries);
    void _rebuild(const QList<StrokePtr>& strokes, const Geometry& geometry);
    void _drawUnmoved(QPainter& canvas, const QRect& region, QSizeF viewSize) const;

    QSizeF _pageSize;
    std::function<void()> _arrived;

    QImage _image; // null without strokes
    Geometry _shown;
    QPointF _shownMoved; // how far the caller had moved the strokes on _image
    QPointF _moved;      // ... the strokes of the update under way
    QList<Entry> _drawn; // the strokes on _image, in order
    Geometry _target;    // what the image is, or is being drawn, for
    bool _verify = true;
    std::unique_ptr<QFutureWatcher<QImage>> _job; // drawing for _target
    std::shared_ptr<std::atomic_bool> _cancel;    // ... and told to stop when it is dropped
    QList<Entry> _jobEntries;                     // ... these strokes
    QPointF _jobMoved;                            // ... moved this far
};
