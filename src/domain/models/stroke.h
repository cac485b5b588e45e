#pragma once

#include "domain/models/tool.h"

#include <QList>
#include <QPointF>

#include <memory>

// One mark on a page, shared by reference between the archive, the history, the lasso and the
// tool handlers, and always found by identity.
struct Stroke {
    // Copies `points`; the timestamp is the moment of construction.
    Stroke(QList<QPointF> points, int pageNumber, Paint paint, std::shared_ptr<Tool> tool);

    Paint paint;
    QList<QPointF> points; // page units
    int pageNumber;        // 1-based, as the PDF engine numbers pages
    std::shared_ptr<Tool> tool;
    qint64 timestamp; // milliseconds since the Unix epoch

    void draw(QPainter& canvas) const { tool->draw(canvas, *this); }

    ordered_json toJson() const;
    // The stored timestamp is ignored: a stroke read back carries the time of reading.
    static std::shared_ptr<Stroke> fromJson(const ordered_json& json);
};

using StrokePtr = std::shared_ptr<Stroke>;
