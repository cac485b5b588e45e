#include "domain/models/marker_tool.h"

namespace {

constexpr std::array<const char*, 3> kMarkerTypeNames = {"highlight", "underline", "strikethrough"};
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
