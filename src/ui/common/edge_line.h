#pragma once

#include <QRectF>

class QPainter;

// The hairline that separates the reader's bars and panels from their neighbours: 0.5 wide,
// grey at half opacity, drawn just inside `rect` along `edge`.
void drawEdgeLine(QPainter& painter, const QRectF& rect, Qt::Edge edge);
