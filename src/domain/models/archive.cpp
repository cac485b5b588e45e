#include "domain/models/archive.h"

#include "utils/logger.h"

#include <cmath>

namespace {

// JSON has no NaN or infinity; the writer would put null in their place and the file could not
// be read back.
bool allFinite(const ordered_json& json) {
    if (json.is_number_float())
        return std::isfinite(json.get<double>());
    if (json.is_structured())
        for (const ordered_json& element : json)
            if (!allFinite(element))
                return false;
    return true;
}

// Page names are decimal integers; "3" and "-1" pass, "3a", " 3" or "0x3" do not.
int pageFromName(const std::string& name) {
    std::size_t i = (!name.empty() && name[0] == '-') ? 1 : 0;
    if (i == name.size() || name.size() - i > 10)
        throw ArchiveFormatError("page name is not a number: " + name);
    qint64 value = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            throw ArchiveFormatError("page name is not a number: " + name);
        value = value * 10 + (name[i] - '0');
    }
    if (name[0] == '-')
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        throw ArchiveFormatError("page name is out of range: " + name);
    return int(value);
}

template <typename T> PageMap<T> readPages(const ordered_json& pages, const char* key) {
    if (!pages.is_object())
        throw ArchiveFormatError(std::string("\"") + key + "\": expected an object");
    PageMap<T> map;
    for (const auto& [name, items] : pages.items()) {
        const int page = pageFromName(name);
        // "3" and "0003" name one page; keeping either list would lose the other's annotations.
        if (map.contains(page))
            throw ArchiveFormatError("page " + std::to_string(page) + " is listed twice");
        if (!items.is_array())
            throw ArchiveFormatError("page " + name + ": expected an array");
        QList<std::shared_ptr<T>> list;
        list.reserve(qsizetype(items.size()));
        for (const ordered_json& item : items)
            list << T::fromJson(item);
        map.put(page, std::move(list));
    }
    return map;
}

template <typename T> ordered_json writePages(const PageMap<T>& map) {
    ordered_json pages = ordered_json::object();
    auto& members = pages.get_ref<ordered_json::object_t&>();
    members.reserve(std::size_t(map.size()));
    for (const auto& [page, items] : map) {
        ordered_json list = ordered_json::array();
        for (const auto& item : items) {
            ordered_json written = item->toJson();
            if (!allFinite(written)) {
                logger().error(QStringLiteral("Archive writer: an annotation on page ") +
                               QString::number(page) +
                               QStringLiteral(" holds a number that is not finite; it is not "
                                              "written"));
                continue;
            }
            list.push_back(std::move(written));
        }
        // Pages are unique in the map: appended directly, without the object's linear lookup.
        members.ordered_json::object_t::Container::emplace_back(std::to_string(page),
                                                                std::move(list));
    }
    return pages;
}

} // namespace

Archive Archive::create() {
    const DateTime created = DateTime::now();
    const DateTime modified = DateTime::now();
    return Archive(created, modified);
}

ordered_json Archive::toJson() const {
    ordered_json json = ordered_json::object();
    json["version"] = version;
    json["dateCreated"] = dateCreated.toIso8601String().toStdString();
    json["dateModified"] =
        dateModified ? ordered_json(dateModified->toIso8601String().toStdString()) : ordered_json();
    json["markers"] = writePages(markers);
    json["strokes"] = writePages(strokes);
    return json;
}

Archive Archive::fromJson(const ordered_json& json) {
    const DateTime created = json_fields::dateTime(json, "dateCreated");
    std::optional<DateTime> modified;
    if (!json_fields::optional(json, "dateModified").is_null())
        modified = json_fields::dateTime(json, "dateModified");
    Archive archive(created, modified);
    archive.markers = readPages<Marker>(json_fields::required(json, "markers"), "markers");
    const ordered_json& strokes = json_fields::optional(json, "strokes");
    if (!strokes.is_null())
        archive.strokes = readPages<Stroke>(strokes, "strokes");
    return archive;
}

Archive Archive::fromText(const QByteArray& text) {
    // No archive nests deeper than a handful of levels. Deeper input is refused while parsing,
    // before the JSON library copies such a value recursively and runs out of stack.
    constexpr int kMaxDepth = 32;
    const ordered_json json = json_fields::parseStrict(text, kMaxDepth);
    if (!json.is_object())
        throw ArchiveFormatError("expected a JSON object");
    return fromJson(json);
}

QByteArray Archive::toText() const {
    return QByteArray::fromStdString(toJson().dump());
}
