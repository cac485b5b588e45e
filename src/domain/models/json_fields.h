#pragma once

#include "utils/date_time.h"

#include <QPointF>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>

using ordered_json = nlohmann::ordered_json;

// Raised by the annotation readers (Archive, Stroke, Marker, tools, paint) on the first member
// that does not match the stored format; the whole read is then abandoned.
class ArchiveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict member readers for the annotation format. Integers and reals are told apart as stored
// (2 is an integer, 2.0 a real); a missing member or one of another type raises
// ArchiveFormatError naming the member.
namespace json_fields {

// Parses JSON text strictly, in time linear in its size: a member name given twice in one object
// or nesting deeper than `maxDepth` raises ArchiveFormatError (the JSON library would keep one of
// the two members silently, and copies deep values recursively). Text that is not JSON raises
// nlohmann::json::exception.
ordered_json parseStrict(const QByteArray& text, int maxDepth);

const ordered_json& required(const ordered_json& object, const char* key);
// Null when the member is missing.
const ordered_json& optional(const ordered_json& object, const char* key);
const ordered_json& object(const ordered_json& object, const char* key);

qint64 integer(const ordered_json& object, const char* key, qint64 min, qint64 max);
double real(const ordered_json& object, const char* key);
QString text(const ordered_json& object, const char* key);
// A date-time in either stored form ("T" or a space between date and time).
DateTime dateTime(const ordered_json& object, const char* key);
// An array of [x, y] pairs; each pair may hold integers or reals and further elements are ignored.
QList<QPointF> points(const ordered_json& object, const char* key);
ordered_json pointsToJson(const QList<QPointF>& points);

// The enumeration value whose name (index = value) the string member holds; any other string
// raises "No element".
template <typename E, std::size_t N>
E enumByName(const ordered_json& object, const char* key, const std::array<const char*, N>& names) {
    const QString name = text(object, key);
    for (std::size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return E(i);
    throw ArchiveFormatError("No element");
}

// The JSON text of a value as it appears in a message: strings bare, anything else as JSON.
std::string describe(const ordered_json& value);

} // namespace json_fields
