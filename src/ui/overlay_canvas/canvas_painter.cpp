#include "ui/overlay_canvas/canvas_painter.h"

#include "ui/overlay_canvas/vm/tool_handler.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace {

bool isPolyline(const Stroke& stroke) {
    const ToolType type = stroke.tool->type();
    return type == ToolType::pen || type == ToolType::marker || type == ToolType::lasso;
}

QList<StrokePtr> without(const QList<StrokePtr>& strokes, const QList<StrokePtr>& held) {
    QSet<const Stroke*> skip;
    for (const StrokePtr& s : held)
        skip.insert(s.get());
    QList<StrokePtr> out;
    out.reserve(strokes.size());
    for (const StrokePtr& s : strokes)
        if (!skip.contains(s.get()))
            out << s;
    return out;
}

} // namespace

CanvasPainter::CanvasPainter(int pageNumber, QSizeF pageSize, std::function<void()> arrived)
    : _pageNumber(pageNumber)
    , _pageSize(pageSize)
    , _finished(pageSize, arrived)
    , _held(pageSize, std::move(arrived)) {}

QImage CanvasPainter::_newLayer(qreal dpr) const {
    QImage image(_area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

void CanvasPainter::_updateArea(QSizeF viewSize, const QRect& visible, qreal dpr) {
    if (viewSize == _areaViewSize && dpr == _areaDpr && _area.contains(visible))
        return;
    // Half a screen around what is seen, so scrolling redraws the images only now and then.
    const int margin = std::max(visible.width(), visible.height()) / 2;
    _area = visible.adjusted(-margin, -margin, margin, margin)
                .intersected(QRect(QPoint(), viewSize.toSize()));
    _areaViewSize = viewSize;
    _areaDpr = dpr;
}

void CanvasPainter::paint(QPainter& canvas, const QList<StrokePtr>& strokes,
                          const ToolHandler* handler, QSizeF viewSize, const QRect& region,
                          const QRect& visible, qreal dpr) {
    if (_pageSize.isEmpty() || viewSize.isEmpty() || visible.isEmpty())
        return;
    const bool ownPage = handler && handler->pageNumber == _pageNumber;
    const QList<StrokePtr>* held = ownPage ? handler->heldStrokes() : nullptr;
    _updateArea(viewSize, visible, dpr);
    _finished.update(held ? without(strokes, *held) : strokes, viewSize, _area, dpr);
    _finished.draw(canvas, region, viewSize);
    if (held)
        _paintHeld(canvas, *held, *handler, viewSize, region, dpr);
    else
        _held.update({}, viewSize, _area, dpr);
    if (!handler)
        return;
    const StrokePtr& live = handler->currentStroke;
    if (live && live->pageNumber == _pageNumber && isPolyline(*live)) {
        _paintLive(canvas, live, viewSize, region, dpr);
    } else {
        _liveStroke.reset();
        _live = QImage();
        if (live && live->pageNumber == _pageNumber) {
            canvas.save();
            canvas.setRenderHint(QPainter::Antialiasing);
            canvas.setTransform(_toView(viewSize), true);
            live->draw(canvas);
            canvas.restore();
        }
    }
    // The eraser's cursor and the lasso's outline and frame belong to the page of their drag.
    const ToolType type = handler->toolType();
    if ((type == ToolType::eraser || type == ToolType::lasso) && ownPage) {
        canvas.save();
        canvas.setRenderHint(QPainter::Antialiasing);
        canvas.setTransform(_toView(viewSize), true);
        handler->draw(canvas, viewSize);
        canvas.restore();
    }
}

// Strokes a tool holds (a lasso selection) have an image of their own, drawn as the page's is
// (off the UI thread when large). While they only move, the image moves with them; it is brought
// up to date when they change otherwise.
void CanvasPainter::_paintHeld(QPainter& canvas, const QList<StrokePtr>& held,
                               const ToolHandler& handler, QSizeF viewSize, const QRect& region,
                               qreal dpr) {
    if (handler.heldRevision() != _heldRevision) {
        _held.invalidate();
        _heldRevision = handler.heldRevision();
    }
    _held.update(held, viewSize, _area, dpr, handler.heldOffset());
    _held.draw(canvas, region, viewSize, handler.heldOffset());
}

// The live stroke is drawn opaque into its own layer, only the segments added since the last
// paint, and the layer is shown at the stroke's alpha: a translucent stroke looks as it will once
// finished (one even tint where it crosses itself), and a long stroke costs no more per move
// than a short one.
void CanvasPainter::_paintLive(QPainter& canvas, const StrokePtr& live, QSizeF viewSize,
                               const QRect& region, qreal dpr) {
    const Stroke& stroke = *live;
    const qsizetype count = stroke.points.size();
    if (_liveStroke != live || count < _liveDrawn || _liveArea != _area ||
        _live.devicePixelRatio() != dpr) {
        _live = _newLayer(dpr);
        _liveArea = _area;
        _liveDrawn = 0;
        _liveStroke = live;
    }
    if (count >= 2 && _liveDrawn < count) {
        QPainterPath tail;
        const qsizetype from = std::max<qsizetype>(_liveDrawn - 1, 0);
        tail.moveTo(stroke.points[from]);
        for (qsizetype i = from + 1; i < count; ++i)
            tail.lineTo(stroke.points[i]);
        QPainter p(&_live);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-_area.topLeft());
        p.setTransform(_toView(viewSize), true);
        QPen pen = stroke.paint.pen();
        QColor opaque = pen.color();
        opaque.setAlpha(255);
        pen.setColor(opaque);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tail);
        _liveDrawn = count;
    }
    const QRect shown = region.intersected(_area);
    if (_liveDrawn == 0 || shown.isEmpty())
        return;
    canvas.save();
    canvas.setOpacity(qAlpha(stroke.paint.color) / 255.0);
    canvas.drawImage(
        shown, _live,
        QRectF(QPointF(shown.topLeft() - _area.topLeft()) * dpr, QSizeF(shown.size()) * dpr));
    canvas.restore();
}

QRect CanvasPainter::segmentBounds(const Stroke& stroke, qsizetype index, QSizeF viewSize) const {
    if (index < 0 || index >= stroke.points.size())
        return {};
    const QTransform toView = _toView(viewSize);
    const QPointF b = toView.map(stroke.points[index]);
    const QPointF a = toView.map(stroke.points[std::max<qsizetype>(index - 1, 0)]);
    const double grow = stroke.paint.strokeWidth * toView.m11() / 2 + 2;
    return QRectF(a, b).normalized().adjusted(-grow, -grow, grow, grow).toAlignedRect();
}
