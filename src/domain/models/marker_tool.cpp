/*
 * Converts marker tools to and from JSON and builds the line an underline marker draws. The base
 * toJson writes the type and the underline tool adds its style; fromJson reads the type first and
 * asks for a style only when it is an underline.
 */
#include "domain/models/marker_tool.h"

#include <cmath>

namespace {

// Indexed by MarkerType, so the order must follow the enumeration. The strings are the stored
// form, and fromJson compares against its own literals, so a renamed entry must change there too.
constexpr std::array<const char*, 3> kMarkerTypeNames = {"highlight", "underline", "strikethrough"};
// Used both ways: toJson indexes it by style and enumByName turns the index back into a style, so
// its order must match UnderlineStyle.
constexpr std::array<const char*, 4> kUnderlineStyleNames = {"solid", "dashed", "dotted", "wavy"};

} // namespace

ordered_json MarkerTool::toJson() const {
    ordered_json json = ordered_json::object();
    json["type"] = kMarkerTypeNames[std::size_t(type())];
    return json;
}

ordered_json UnderlineMarkerTool::toJson() const {
    ordered_json json = MarkerTool::toJson();
    json["style"] = kUnderlineStyleNames[std::size_t(style)];
    return json;
}

QPainterPath UnderlineMarkerTool::getUnderlinePath(QPointF start, QPointF end) const {
    constexpr double kDash = 5, kGap = 5, kDotRadius = 1, kDotStep = 4, kWave = 6, kCrest = 2;
    QPainterPath path;
    const double x0 = start.x(), y = start.y(), w = end.x() - start.x();
    // An infinite width would keep the dash and dot loops below running forever.
    if (!std::isfinite(w) || !std::isfinite(y))
        return path;
    switch (style) {
    case UnderlineStyle::solid:
        path.moveTo(start);
        path.lineTo(end.x(), y);
        break;
    case UnderlineStyle::dashed:
        for (double s = 0; s < w; s += kDash + kGap) {
            path.moveTo(x0 + s, y);
            // The last dash is cut at the end of the line: for w = 23 dashes start at 0, 10 and
            // 20, and the last is 3 long.
            path.lineTo(x0 + s + std::min(kDash, w - s), y);
        }
        break;
    case UnderlineStyle::dotted:
        for (double a = 0; a < w; a += kDotStep)
            path.addEllipse(QPointF(x0 + a, y), kDotRadius, kDotRadius);
        break;
    case UnderlineStyle::wavy: {
        path.moveTo(start);
        const int waves = w > 0 ? int(std::floor(w / kWave)) : 0;
        double x = x0;
        for (int i = 0; i < waves; ++i, x += kWave) {
            // A quadratic curve rises only half as far as its control point, so a control point 2
            // away gives a crest 1 from the line.
            path.quadTo(x + kWave / 4, y - kCrest, x + kWave / 2, y);
            path.quadTo(x + kWave * 3 / 4, y + kCrest, x + kWave, y);
        }
        // The part too short for a full wave becomes one upward bump: w = 20 gives 3 waves and a
        // rest of 2.
        const double rest = w - waves * kWave;
        if (rest > 0)
            path.quadTo(x + rest / 2, y - kCrest, x + rest, y);
        break;
    }
    }
    return path;
}

std::shared_ptr<MarkerTool> MarkerTool::fromJson(const ordered_json& json) {
    const ordered_json& type = json_fields::optional(json, "type");
    const std::string name = type.is_string() ? type.get<std::string>() : std::string();
    if (name == "highlight")
        return std::make_shared<HighlightMarkerTool>();
    if (name == "underline")
        return std::make_shared<UnderlineMarkerTool>(
            json_fields::enumByName<UnderlineStyle>(json, "style", kUnderlineStyleNames));
    if (name == "strikethrough")
        return std::make_shared<StrikethroughMarkerTool>();
    throw ArchiveFormatError("Unknown tool type");
}
