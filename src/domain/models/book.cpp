/*
 * Converts a book to and from its JSON object. Reading takes one field at a time through the
 * helpers below: a missing or null optional field gets a default, while a missing required field
 * or a value of the wrong type throws BookFormatError, so the caller never receives a half-read
 * book. Writing gives the same keys in a fixed order and adds the path's raw bytes only when its
 * readable form differs.
 */
#include "domain/models/book.h"

#include "utils/native_path.h"

namespace {

// Gives one shared null for a missing key, so callers treat missing and null alike. The reference
// points into `json` and must not outlive it.
const ordered_json& member(const ordered_json& json, const char* key) {
    static const ordered_json null;
    const auto it = json.find(key);
    return it == json.end() ? null : *it;
}

[[noreturn]] void fail(const char* key, const char* expected) {
    throw BookFormatError(std::string("Book.") + key + ": expected " + expected);
}

QString requiredText(const ordered_json& json, const char* key) {
    const ordered_json& v = member(json, key);
    if (!v.is_string())
        fail(key, "a string");
    return QString::fromStdString(v.get<std::string>());
}

QString optionalText(const ordered_json& json, const char* key) {
    const ordered_json& v = member(json, key);
    if (v.is_null())
        return {};
    if (!v.is_string())
        fail(key, "a string");
    return QString::fromStdString(v.get<std::string>());
}

int optionalInteger(const ordered_json& json, const char* key) {
    const ordered_json& v = member(json, key);
    if (v.is_null())
        return 0;
    if (!v.is_number_integer())
        fail(key, "an integer");
    // Read as 64 bits first, so that 3000000000 is refused by the range test instead of being cut
    // down to an int.
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        fail(key, "a 32-bit integer");
    return int(n);
}

DateTime optionalDateTime(const ordered_json& json, const char* key) {
    const ordered_json& v = member(json, key);
    // A missing or null time becomes the moment of reading, so two loads of the same object can
    // differ here.
    if (v.is_null())
        return DateTime::now();
    if (!v.is_string())
        fail(key, "a date-time string");
    const auto parsed = DateTime::parse(QString::fromStdString(v.get<std::string>()));
    if (!parsed)
        fail(key, "an ISO 8601 date-time");
    return *parsed;
}

} // namespace

Book Book::fromJson(const ordered_json& json) {
    if (!json.is_object())
        throw BookFormatError("Book: expected an object");
    Book book;
    book.md5 = requiredText(json, "md5");
    book.name = requiredText(json, "name");
    book.path = requiredText(json, "path");
    // A name that is not UTF-8 is kept byte for byte beside its readable form.
    const QString pathBytes = optionalText(json, "pathBytes");
    // The exact bytes win over the readable path read above, which must still be present as a
    // string.
    if (!pathBytes.isEmpty())
        book.path = NativePath::fromBytes(QByteArray::fromBase64(pathBytes.toLatin1()));
    book.image = requiredText(json, "image");
    book.lastReadPage = optionalInteger(json, "lastReadPage");
    book.lastReadTime = optionalDateTime(json, "lastReadTime");
    book.addedTime = optionalDateTime(json, "addedTime");
    book.author = optionalText(json, "author");
    book.description = optionalText(json, "description");
    book.totalPages = optionalInteger(json, "totalPages");
    const ordered_json& progress = member(json, "readProgress");
    if (!progress.is_null()) {
        // A whole number such as 1 is refused, while 1.0 passes. The field is a double, so toJson
        // writes it with a decimal point and its own output reads back.
        if (!progress.is_number_float())
            fail("readProgress", "a real number");
        book.readProgress = progress.get<double>();
    }
    const ordered_json& tags = member(json, "tags");
    if (!tags.is_null()) {
        if (!tags.is_array())
            fail("tags", "an array");
        for (const ordered_json& tag : tags) {
            if (!tag.is_string())
                fail("tags", "an array of strings");
            book.tags << QString::fromStdString(tag.get<std::string>());
        }
    }
    book.fileSize = optionalText(json, "fileSize");
    book.fileFormat = optionalText(json, "fileFormat");
    return book;
}

ordered_json Book::toJson() const {
    // Starting from an explicit array makes a book without tags write [] and not null.
    ordered_json tagList = ordered_json::array();
    for (const QString& tag : tags)
        tagList.push_back(tag.toStdString());
    ordered_json json = ordered_json::object();
    json["md5"] = md5.toStdString();
    json["name"] = name.toStdString();
    const QByteArray native = NativePath::toBytes(path);
    // Bytes that are not valid UTF-8 turn into replacement characters here, so the comparison
    // below sees a difference and the bytes are stored too.
    const QString readable = QString::fromUtf8(native);
    json["path"] = readable.toStdString();
    if (readable != path)
        json["pathBytes"] = native.toBase64().toStdString();
    json["image"] = image.toStdString();
    json["lastReadPage"] = lastReadPage;
    json["lastReadTime"] = lastReadTime.toIso8601String().toStdString();
    json["addedTime"] = addedTime.toIso8601String().toStdString();
    json["author"] = author.toStdString();
    json["description"] = description.toStdString();
    json["totalPages"] = totalPages;
    json["readProgress"] = readProgress;
    json["tags"] = tagList;
    json["fileSize"] = fileSize.toStdString();
    json["fileFormat"] = fileFormat.toStdString();
    return json;
}
