/*
 * Creates strokes and converts them to and from JSON. Reading gathers the parts and passes them
 * through the ordinary constructor, which is why the time is set anew; the first member that does
 * not fit throws before a stroke exists.
 */
#include "domain/models/stroke.h"

#include <QDateTime>

Stroke::Stroke(QList<QPointF> initialPoints, int initialPageNumber, Paint initialPaint,
               std::shared_ptr<Tool> initialTool)
    : paint(initialPaint)
    , points(std::move(initialPoints))
    , pageNumber(initialPageNumber)
    , tool(std::move(initialTool))
    , timestamp(QDateTime::currentMSecsSinceEpoch()) {}

ordered_json Stroke::toJson() const {
    ordered_json json = ordered_json::object();
    json["paint"] = PaintJson::toJson(paint);
    json["points"] = json_fields::pointsToJson(points);
    json["pageNumber"] = pageNumber;
    // The tool is dereferenced unchecked, so a stroke must have one before it is saved. The call
    // is virtual, letting each kind add its own members.
    json["tool"] = tool->toJson();
    json["timestamp"] = timestamp;
    return json;
}

StrokePtr Stroke::fromJson(const ordered_json& json) {
    Paint paint = PaintJson::fromJson(json_fields::object(json, "paint"));
    const int pageNumber = int(json_fields::integer(json, "pageNumber", INT_MIN, INT_MAX));
    std::shared_ptr<Tool> tool = Tool::fromJson(json_fields::object(json, "tool"));
    return std::make_shared<Stroke>(json_fields::points(json, "points"), pageNumber, paint,
                                    std::move(tool));
}
