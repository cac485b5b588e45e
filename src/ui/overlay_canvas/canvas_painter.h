#pragma once

#include "domain/models/stroke.h"

#include <QImage>

class ToolHandler;

// Paints one page's strokes and the active tool's visuals over the page, in the page overlay's
// pixels. The page's finished strokes are kept as an image of the overlay's visible part (with a
// margin) at the current zoom, so a pointer move redraws only the live stroke over it; a live
// freehand stroke is itself drawn incrementally into a layer, segment by segment.
//
// Page units map to overlay pixels by (view width ÷ page width, view height ÷ page height): a
// view that does not keep the page's aspect ratio shows the strokes stretched like the page.
//
// UI thread only.
class CanvasPainter {
public:
    CanvasPainter(int pageNumber, QSizeF pageSize);

    int pageNumber() const { return _pageNumber; }
    QSizeF pageSize() const { return _pageSize; }

    // The page's strokes changed. Strokes appended since the last paint are drawn onto the
    // cached image; any other change redraws it. Strokes whose points change in place are held
    // by their tool meanwhile (ToolHandler::heldStrokes), so the image never shows them stale.
    void invalidate() { _dirty = true; }

    // Paints `region` of an overlay of `viewSize` pixels. `visible` is the part of the overlay
    // that can be seen; the cache covers it. The handler's live stroke and visuals are painted
    // only when they belong to this page.
    void paint(QPainter& canvas, const QList<StrokePtr>& strokes, const ToolHandler* handler,
               QSizeF viewSize, const QRect& region, const QRect& visible, qreal dpr);

    // Where `stroke`'s segment ending at point `index` lies in overlay pixels: the area a new
    // point makes the overlay repaint.
    QRect segmentBounds(const Stroke& stroke, qsizetype index, QSizeF viewSize) const;

private:
    QTransform _toView(QSizeF viewSize) const;
    void _updateCache(const QList<StrokePtr>& strokes, QSizeF viewSize, const QRect& visible,
                      qreal dpr);
    void _paintLive(QPainter& canvas, const StrokePtr& live, QSizeF viewSize, const QRect& region,
                    qreal dpr);
    void _paintHeld(QPainter& canvas, const QList<StrokePtr>& held, const ToolHandler& handler,
                    QSizeF viewSize, qreal dpr);
    QImage _newLayer(qreal dpr) const;

    int _pageNumber;
    QSizeF _pageSize;

    QImage _finished;      // the finished strokes over _area; null without strokes
    QRect _area;           // what the images cover, in overlay pixels
    QSizeF _cacheViewSize; // the overlay size and pixel ratio they were drawn at
    qreal _cacheDpr = 0;
    QList<StrokePtr> _cached; // the strokes on _finished, in order
    bool _dirty = true;

    QImage _heldLayer; // the strokes the tool holds, drawn where they were at
    QRect _heldArea;
    QList<StrokePtr> _heldStrokes;
    int _heldRevision = -1;
    QPointF _heldOffset; // ... this offset of the tool's

    QImage _live; // the live freehand stroke, opaque, shown at its own alpha
    QRect _liveArea;
    StrokePtr _liveStroke;
    qsizetype _liveDrawn = 0; // its points already on _live
};
