#include "domain/models/json_fields.h"

namespace json_fields {

namespace {

[[noreturn]] void fail(const char* key, const char* expected) {
    throw ArchiveFormatError(std::string("\"") + key + "\": expected " + expected);
}

} // namespace

const ordered_json& optional(const ordered_json& object, const char* key) {
    static const ordered_json null;
    if (!object.is_object())
        throw ArchiveFormatError(std::string("expected an object holding \"") + key + "\"");
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

const ordered_json& required(const ordered_json& object, const char* key) {
    if (!object.is_object() || !object.contains(key))
        fail(key, "a member");
    return *object.find(key);
}

const ordered_json& object(const ordered_json& object, const char* key) {
    const ordered_json& v = required(object, key);
    if (!v.is_object())
        fail(key, "an object");
    return v;
}

qint64 integer(const ordered_json& object, const char* key, qint64 min, qint64 max) {
    const ordered_json& v = required(object, key);
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > std::uint64_t(max))
            fail(key, "an integer in range");
        return qint64(n);
    }
    if (!v.is_number_integer())
        fail(key, "an integer");
    const auto n = v.get<std::int64_t>();
    if (n < min || n > max)
        fail(key, "an integer in range");
    return n;
}

double real(const ordered_json& object, const char* key) {
    const ordered_json& v = required(object, key);
    if (!v.is_number_float())
        fail(key, "a real number");
    return v.get<double>();
}

QString text(const ordered_json& object, const char* key) {
    const ordered_json& v = required(object, key);
    if (!v.is_string())
        fail(key, "a string");
    return QString::fromStdString(v.get_ref<const std::string&>());
}

DateTime dateTime(const ordered_json& object, const char* key) {
    const auto parsed = DateTime::parse(text(object, key));
    if (!parsed)
        fail(key, "a date-time");
    return *parsed;
}

QList<QPointF> points(const ordered_json& object, const char* key) {
    const ordered_json& v = required(object, key);
    if (!v.is_array())
        fail(key, "an array");
    QList<QPointF> out;
    out.reserve(qsizetype(v.size()));
    for (const ordered_json& pair : v) {
        if (!pair.is_array() || pair.size() < 2 || !pair[0].is_number() || !pair[1].is_number())
            fail(key, "[x, y] pairs of numbers");
        out << QPointF(pair[0].get<double>(), pair[1].get<double>());
    }
    return out;
}

ordered_json pointsToJson(const QList<QPointF>& points) {
    ordered_json out = ordered_json::array();
    for (const QPointF& p : points)
        out.push_back(ordered_json::array({p.x(), p.y()}));
    return out;
}

std::string describe(const ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace json_fields
