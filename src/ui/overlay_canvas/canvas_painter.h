#pragma once

#include "ui/overlay_canvas/stroke_image.h"

class ToolHandler;

// Paints one page's strokes and the active tool's visuals over the page, in the page overlay's
// pixels. The page's finished strokes are kept as a StrokeImage of the overlay's visible part
// (with a margin) at the current zoom, so a pointer move redraws only the live stroke over it; a
// live freehand stroke is itself drawn incrementally into a layer, segment by segment.
//
// Page units map to overlay pixels by (view width ÷ page width, view height ÷ page height): a
// view that does not keep the page's aspect ratio shows the strokes stretched like the page.
//
// UI thread only.
class CanvasPainter {
public:
    // `arrived` is called when the strokes' image, drawn off the UI thread, is ready to show.
    CanvasPainter(int pageNumber, QSizeF pageSize, std::function<void()> arrived = {});

    int pageNumber() const { return _pageNumber; }
    QSizeF pageSize() const { return _pageSize; }

    // The page's strokes may have changed in place. Strokes added, removed or changed since the
    // last paint are redrawn on the cached image, whatever the tool; strokes whose points a tool
    // is changing are held by it meanwhile (ToolHandler::heldStrokes) and drawn apart.
    void invalidate() { _finished.invalidate(); }

    // The strokes' image, or the image of the strokes a tool holds, is being drawn off the UI
    // thread.
    bool isBuilding() const { return _finished.isBuilding() || _held.isBuilding(); }

    // Paints `region` of an overlay of `viewSize` pixels. `visible` is the part of the overlay
    // that can be seen; the cache covers it. The handler's live stroke and visuals are painted
    // only when they belong to this page.
    void paint(QPainter& canvas, const QList<StrokePtr>& strokes, const ToolHandler* handler,
               QSizeF viewSize, const QRect& region, const QRect& visible, qreal dpr);

    // Where `stroke`'s segment ending at point `index` lies in overlay pixels: the area a new
    // point makes the overlay repaint.
    QRect segmentBounds(const Stroke& stroke, qsizetype index, QSizeF viewSize) const;

private:
    QTransform _toView(QSizeF viewSize) const { return pageToView(_pageSize, viewSize); }
    void _updateArea(QSizeF viewSize, const QRect& visible, qreal dpr);
    void _paintLive(QPainter& canvas, const StrokePtr& live, QSizeF viewSize, const QRect& region,
                    qreal dpr);
    void _paintHeld(QPainter& canvas, const QList<StrokePtr>& held, const ToolHandler& handler,
                    QSizeF viewSize, const QRect& region, qreal dpr);
    QImage _newLayer(qreal dpr) const;

    int _pageNumber;
    QSizeF _pageSize;

    StrokeImage _finished; // the finished strokes over _area
    QRect _area;           // what the images cover, in overlay pixels
    QSizeF _areaViewSize;  // the overlay size and pixel ratio _area was chosen for
    qreal _areaDpr = 0;

    StrokeImage _held; // the strokes the tool holds, over _area
    int _heldRevision = -1;

    QImage _live; // the live freehand stroke, opaque, shown at its own alpha
    QRect _liveArea;
    StrokePtr _liveStroke;
    qsizetype _liveDrawn = 0; // its points already on _live
};
