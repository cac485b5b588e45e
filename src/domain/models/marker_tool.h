#pragma once

#include "domain/models/json_fields.h"

#include <QPainterPath>
#include <QPointF>

#include <memory>

enum class MarkerType { highlight, underline, strikethrough };
enum class UnderlineStyle { solid, dashed, dotted, wavy };

// The kind of a text marker.
class MarkerTool {
public:
    virtual ~MarkerTool() = default;
    virtual MarkerType type() const = 0;
    virtual ordered_json toJson() const;

    // Accepts exactly "highlight", "underline" and "strikethrough"; anything else raises
    // "Unknown tool type".
    static std::shared_ptr<MarkerTool> fromJson(const ordered_json& json);
};

class HighlightMarkerTool : public MarkerTool {
public:
    MarkerType type() const override { return MarkerType::highlight; }
};

class UnderlineMarkerTool : public MarkerTool {
public:
    explicit UnderlineMarkerTool(UnderlineStyle initialStyle)
        : style(initialStyle) {}
    MarkerType type() const override { return MarkerType::underline; }
    ordered_json toJson() const override;

    // The line under text from `start` to `end` (same y, end to the right) in this style, to be
    // stroked with the marker's paint. Lengths are layout units (page points), so dashes, dots
    // and waves grow with the zoom: dashes 5 with gaps 5, dot outlines of diameter 2 every 4,
    // waves of period 6 that start upwards and peak 1 from the line.
    QPainterPath getUnderlinePath(QPointF start, QPointF end) const;

    UnderlineStyle style;
};

class StrikethroughMarkerTool : public MarkerTool {
public:
    MarkerType type() const override { return MarkerType::strikethrough; }
};
