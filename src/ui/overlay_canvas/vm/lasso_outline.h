#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>

// A closed lasso outline (lines only) that tells whether points lie inside it exactly as
// QPainterPath::contains() does for the same path: the path's fill rule, each subpath closed, and
// a point counted inside where a horizontal ray to its left crosses the edges (horizontal edges
// left out, an edge's lower end in, its upper end out). QPainterPath tests every edge for every
// point, which for a long outline and a stroke of a million points takes seconds; here the edges
// are sorted into horizontal bands and a point meets only those of its band.
class LassoOutline {
public:
    explicit LassoOutline(const QPainterPath& path);

    QRectF bounds() const { return _bounds; }
    bool contains(QPointF p) const;
    // Whether any of `points` lies inside; the points outside the bounds cost one comparison.
    bool containsAny(const QList<QPointF>& points) const;

private:
    struct Edge {
        double x1, y1; // the upper end (smaller y)
        double y2;     // the lower end's y, greater than y1
        double slope;  // (x2 - x1) / (y2 - y1)
        int direction; // +1 where the outline goes down the page, -1 up
    };
    static void _add(QList<Edge>& edges, QPointF from, QPointF to);
    qsizetype _band(double y) const;

    QRectF _bounds;
    Qt::FillRule _fillRule;
    double _top = 0;
    double _bandsPerUnit = 0;
    qsizetype _bandCount = 1;
    // The edges reaching into band b: _bandEdges[_bandStart[b]] up to _bandEdges[_bandStart[b +
    // 1]].
    QList<qsizetype> _bandStart;
    QList<Edge> _bandEdges;
};
