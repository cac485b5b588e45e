#include "ui/overlay_canvas/vm/lasso_outline.h"

#include <algorithm>
#include <utility>

namespace {

// Bands per edge of the outline: a point meets a handful of edges however long the outline.
constexpr qsizetype kMaxBands = 4096;

} // namespace

LassoOutline::LassoOutline(const QPainterPath& path)
    : _bounds(path.controlPointRect())
    , _fillRule(path.fillRule()) {
    QList<Edge> edges;
    QPointF start, last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        if (path.elementAt(i).isMoveTo()) {
            if (i > 0)
                _add(edges, last, start);
            start = p;
        } else {
            _add(edges, last, p);
        }
        last = p;
    }
    if (path.elementCount() > 0 && last != start)
        _add(edges, last, start);

    // Bounds without width or height hold no point, as QRectF's.
    if (_bounds.width() <= 0 || _bounds.height() <= 0)
        edges.clear();
    _bandCount = std::clamp<qsizetype>(edges.size(), 1, kMaxBands);
    _top = _bounds.top();
    _bandsPerUnit = _bounds.height() > 0 ? double(_bandCount) / _bounds.height() : 0;
    // Each band's edges side by side, in the order of the outline.
    QList<qsizetype> counts(_bandCount + 1, 0);
    for (const Edge& edge : std::as_const(edges))
        for (qsizetype b = _band(edge.y1), end = _band(edge.y2); b <= end; ++b)
            ++counts[b + 1];
    for (qsizetype b = 0; b < _bandCount; ++b)
        counts[b + 1] += counts[b];
    _bandStart = counts;
    _bandEdges.resize(counts.last());
    for (const Edge& edge : std::as_const(edges))
        for (qsizetype b = _band(edge.y1), end = _band(edge.y2); b <= end; ++b)
            _bandEdges[counts[b]++] = edge;
}

void LassoOutline::_add(QList<Edge>& edges, QPointF from, QPointF to) {
    // A horizontal edge crosses no horizontal ray.
    if (qFuzzyCompare(from.y(), to.y()))
        return;
    const int direction = from.y() < to.y() ? 1 : -1;
    if (direction < 0)
        std::swap(from, to);
    // The slope once per edge: the same quotient as computed for each point, so the same answers.
    edges.append(
        {from.x(), from.y(), to.y(), (to.x() - from.x()) / (to.y() - from.y()), direction});
}

// Points inside the bounds only, so that the band is never below 0.
qsizetype LassoOutline::_band(double y) const {
    return std::min(qsizetype((y - _top) * _bandsPerUnit), _bandCount - 1);
}

bool LassoOutline::contains(QPointF p) const {
    // The bounds as QRectF::contains() takes them, edges included, without its general case.
    if (p.x() < _bounds.left() || p.x() > _bounds.right() || p.y() < _top ||
        p.y() > _bounds.bottom() || _bandEdges.isEmpty())
        return false;
    int winding = 0;
    const qsizetype band = _band(p.y());
    for (qsizetype e = _bandStart[band], end = _bandStart[band + 1]; e < end; ++e) {
        const Edge& edge = _bandEdges[e];
        if (p.y() < edge.y1 || p.y() >= edge.y2)
            continue;
        if (edge.x1 + edge.slope * (p.y() - edge.y1) <= p.x())
            winding += edge.direction;
    }
    return _fillRule == Qt::WindingFill ? winding != 0 : winding % 2 != 0;
}

bool LassoOutline::containsAny(const QList<QPointF>& points) const {
    return std::any_of(points.cbegin(), points.cend(), [this](QPointF p) { return contains(p); });
}
