/*
 * Saves a marker as JSON, reads it back through the strict field readers, and turns its stored
 * points into page rectangles. toJson and fromJson must agree on member names and types, and
 * toJson needs a tool, since it dereferences the pointer unchecked.
 */
#include "domain/models/marker.h"

ordered_json Marker::toJson() const {
    ordered_json json = ordered_json::object();
    json["timestamp"] = timestamp.toString().toStdString();
    json["paint"] = PaintJson::toJson(paint);
    json["points"] = json_fields::pointsToJson(points);
    json["pageNumber"] = pageNumber;
    json["tool"] = tool->toJson();
    return json;
}

MarkerPtr Marker::fromJson(const ordered_json& json) {
    auto marker = std::make_shared<Marker>();
    marker->timestamp = json_fields::dateTime(json, "timestamp");
    marker->paint = PaintJson::fromJson(json_fields::object(json, "paint"));
    marker->points = json_fields::points(json, "points");
    marker->pageNumber = int(json_fields::integer(json, "pageNumber", INT_MIN, INT_MAX));
    marker->tool = MarkerTool::fromJson(json_fields::object(json, "tool"));
    return marker;
}

QList<QRectF> markerRectsInPageUnits(const Marker& marker, const PdfPageGeometry& page) {
    QList<QRectF> rects;
    const QRectF area(QPointF(0, 0), page.size);
    // Points are taken two by two as opposite corners, and an odd last one is ignored: with 3
    // points only i = 0 runs, since 2 + 1 < 3 fails.
    for (qsizetype i = 0; i + 1 < marker.points.size(); i += 2) {
        const QPointF& a = marker.points[i];
        const QPointF& b = marker.points[i + 1];
        const QRectF r = page.toPageUnits(PageSpaceRect{a.x(), a.y(), b.x(), b.y()}) & area;
        if (!r.isEmpty())
            rects << r;
    }
    return rects;
}
