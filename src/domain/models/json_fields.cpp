/*
 * Parses JSON text into an ordered document and reads typed members out of it. The parser sends
 * its events to a builder that makes the tree itself, so repeated member names and too deep
 * nesting are refused as they occur. Most of the typed readers go through the lookup that demands
 * the member and then check its type or range; a mismatch throws ArchiveFormatError naming the
 * key. Text that is not JSON raises the library's own exception instead.
 */
#include "domain/models/json_fields.h"

#include <unordered_set>
#include <vector>

namespace json_fields {

namespace {

[[noreturn]] void fail(const char* key, const char* expected) {
    throw ArchiveFormatError(std::string("\"") + key + "\": expected " + expected);
}

// Builds the document from the parser's events. Members are appended without the lookup that the
// library's ordered objects do for every member (which made a document of many pages quadratic).
class StrictBuilder {
public:
    using Object = ordered_json::object_t;
    using Array = ordered_json::array_t;

    explicit StrictBuilder(int maxDepth)
        : _maxDepth(maxDepth) {}

    ordered_json takeRoot() { return std::move(_root); }

    // The pointer from _put is never null, so it converts to true, which tells the parser to go
    // on.
    bool null() { return _put(ordered_json()); }
    bool boolean(bool value) { return _put(value); }
    bool number_integer(ordered_json::number_integer_t value) { return _put(value); }
    bool number_unsigned(ordered_json::number_unsigned_t value) { return _put(value); }
    bool number_float(ordered_json::number_float_t value, const std::string&) {
        return _put(value);
    }
    bool string(std::string& value) { return _put(std::move(value)); }
    bool binary(ordered_json::binary_t& value) {
        return _put(ordered_json::binary(std::move(value)));
    }
    bool start_object(std::size_t) { return _open(ordered_json::object()); }
    bool start_array(std::size_t) { return _open(ordered_json::array()); }
    bool end_object() { return _close(); }
    bool end_array() { return _close(); }
    // The name waits in _key until the value's event arrives and _put moves it into the object.
    bool key(std::string& name) {
        _checkUnique(name);
        _key = std::move(name);
        return true;
    }
    // Throwing, rather than returning false, ends the parse at once and keeps a partial tree from
    // reaching the caller.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        throw e;
    }

private:
    // Small objects are searched directly; past that, the names seen so far go into a set.
    static constexpr std::size_t kScanLimit = 16;

    // Stores the value as the root or in the innermost open container and returns its place there,
    // which _open needs to fill a container later.
    ordered_json* _put(ordered_json&& value) {
        if (_stack.empty()) {
            _root = std::move(value);
            return &_root;
        }
        ordered_json& parent = *_stack.back();
        if (parent.is_array()) {
            Array& array = parent.get_ref<Array&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        Object& object = parent.get_ref<Object&>();
        object.Object::Container::emplace_back(std::move(_key), std::move(value));
        return &object.back().second;
    }
    bool _open(ordered_json&& container) {
        // Tested before the container is added: with a limit of 2, "[[" passes at sizes 0 and 1,
        // and a third "[" is refused at size 2.
        if (int(_stack.size()) >= _maxDepth)
            throw ArchiveFormatError("nested too deeply");
        // These pointers stay valid because a parent gets no new element while its child is open,
        // so its storage cannot move.
        _stack.push_back(_put(std::move(container)));
        if (_names.size() < _stack.size())
            _names.resize(_stack.size());
        // Sets are reused by later containers at the same level; without the clearing, a sibling's
        // names would count as duplicates.
        _names[_stack.size() - 1].clear();
        return true;
    }
    bool _close() {
        _stack.pop_back();
        return true;
    }
    void _checkUnique(const std::string& name) {
        const Object& object = _stack.back()->get_ref<const Object&>();
        std::unordered_set<std::string>& seen = _names[_stack.size() - 1];
        bool duplicate = false;
        if (object.size() < kScanLimit) {
            for (const auto& member : object)
                duplicate = duplicate || member.first == name;
        } else {
            // Reached first with the 17th name: the set takes the 16 stored names once, and from
            // then on each new name adds itself through the insert below.
            if (seen.empty())
                for (const auto& member : object)
                    seen.insert(member.first);
            duplicate = !seen.insert(name).second;
        }
        if (duplicate)
            throw ArchiveFormatError("the member \"" + name + "\" is given twice");
    }

    const int _maxDepth;
    ordered_json _root;
    std::vector<ordered_json*> _stack; // the containers being filled, outermost first
    std::vector<std::unordered_set<std::string>> _names; // per open level, for large objects
    std::string _key;
};

} // namespace

ordered_json parseStrict(const QByteArray& text, int maxDepth) {
    StrictBuilder builder(maxDepth);
    // The result needs no check, since each handler either returns true or throws.
    ordered_json::sax_parse(text.cbegin(), text.cend(), &builder);
    return builder.takeRoot();
}

const ordered_json& optional(const ordered_json& object, const char* key) {
    static const ordered_json null;
    if (!object.is_object())
        throw ArchiveFormatError(std::string("expected an object holding \"") + key + "\"");
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

// A member that is present but null passes here; the type checks of the callers refuse it.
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
    // The parser keeps non-negative integers as unsigned. Comparing them that way stops
    // 18446744073709551615 from becoming -1 before it is tested against max.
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
    // Only numbers written with a fraction or exponent pass: 2.0 does, 2 does not. The coordinates
    // in points accept both.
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
        // Elements after the second are ignored, so [1, 2, 0.5] gives the point (1, 2).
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

// A string comes back without quotes; other values come back as compact JSON text.
std::string describe(const ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace json_fields
