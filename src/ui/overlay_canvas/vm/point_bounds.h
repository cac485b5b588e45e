#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <algorithm>

// The smallest rectangle holding all `points` (minimum and maximum x and y); empty for none.
inline QRectF pointBounds(const QList<QPointF>& points) {
    if (points.isEmpty())
        return {};
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}
