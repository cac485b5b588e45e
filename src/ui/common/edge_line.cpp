/*
 * Fills a thin translucent grey bar along one side of a rectangle, without touching the painter's
 * pen or brush.
 */
#include "ui/common/edge_line.h"

#include <QPainter>

void drawEdgeLine(QPainter& painter, const QRectF& rect, Qt::Edge edge) {
    constexpr double kWidth = 0.5;
    QColor grey(0xFF9E9E9Eu);
    grey.setAlphaF(0.5);
    QRectF line;
    switch (edge) {
    case Qt::LeftEdge:
        line = QRectF(rect.left(), rect.top(), kWidth, rect.height());
        break;
    case Qt::RightEdge:
        // QRectF::right() is left plus width, so for a rectangle from 0 to 100 the bar covers 99.5
        // to 100.
        line = QRectF(rect.right() - kWidth, rect.top(), kWidth, rect.height());
        break;
    case Qt::TopEdge:
        line = QRectF(rect.left(), rect.top(), rect.width(), kWidth);
        break;
    case Qt::BottomEdge:
        line = QRectF(rect.left(), rect.bottom() - kWidth, rect.width(), kWidth);
        break;
    }
    painter.fillRect(line, grey);
}
