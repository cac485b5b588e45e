#pragma once

#include "domain/models/paint.h"
#include "domain/models/tool.h"

#include <QRgb>

// What new strokes are made with: the settings a document's drawing tools read when a stroke
// starts. The document's DrawingViewModel holds and changes them; handlers only read them.
struct DrawingSettings {
    double eraserSize = 10;
    ShapeType shapeType = ShapeType::rectangle;
    QRgb markerColor = 0xFFFFEB3B;
    double markerOpacity = 0.5;
    QRgb penColor = 0xFF2196F3;
    double penWidth = 2;
    double markerWidth = 4;
    QRgb shapeColor = 0xFF2196F3;
    double shapeWidth = 2;
    QRgb shapeFillColor = 0xFF2196F3;
    double shapeFillOpacity = 0.3;

    // The outline paint of a new pen, marker or shape stroke drawn at `scale`: `width` view pixels
    // become page units, with round caps and joins.
    static Paint freehandPaint(QRgb color, double width, double scale) {
        Paint paint{color, PaintingStyle::stroke, float(width / scale)};
        paint.cap = Qt::RoundCap;
        paint.join = Qt::RoundJoin;
        return paint;
    }
};
