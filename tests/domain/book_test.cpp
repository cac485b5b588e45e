/*
 * Pins down how Book::fromJson and Book::toJson turn a book record into fields and back. One
 * complete record serves as the base: tests compare the round trip with it, or change some of its
 * keys and look at the written text or the BookFormatError. The JSON type keeps key order, so
 * dumped text can be compared literally. Times are checked both as moments and as text, because a
 * time with an offset is written differently from a local one.
 */
#include "domain/models/book.h"

#include "support/local_zone.h"

#include <gtest/gtest.h>

namespace {

// The two times differ in precision, milliseconds in lastReadTime and microseconds in addedTime,
// so the round trip covers both lengths of fraction.
const char* kFullBook =
    R"({"md5":"0123456789abcdef0123456789abcdef","name":"数学分析","path":"/home/u/书/数学分析.pdf",)"
    R"("image":"","lastReadPage":12,"lastReadTime":"2024-05-01T09:30:00.000",)"
    R"("addedTime":"2024-04-30T08:00:00.000123","author":"华罗庚","description":"教材",)"
    R"("totalPages":429,"readProgress":0.25,"tags":["数学","教材"],"fileSize":"3614365",)"
    R"("fileFormat":"PDF"})";

// Parses afresh on every call, so a test can change its record without affecting another.
ordered_json full() {
    return ordered_json::parse(kFullBook);
}

TEST(BookTest, ReadsEveryFieldAndWritesTheSameTextBack) {
    const Book book = Book::fromJson(full());
    EXPECT_EQ(book.md5, QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(book.name, QStringLiteral("数学分析"));
    EXPECT_EQ(book.path, QStringLiteral("/home/u/书/数学分析.pdf"));
    EXPECT_EQ(book.image, QString());
    EXPECT_EQ(book.lastReadPage, 12);
    EXPECT_EQ(book.lastReadTime.toIso8601String(), QStringLiteral("2024-05-01T09:30:00.000"));
    EXPECT_EQ(book.addedTime.toIso8601String(), QStringLiteral("2024-04-30T08:00:00.000123"));
    EXPECT_EQ(book.author, QStringLiteral("华罗庚"));
    EXPECT_EQ(book.description, QStringLiteral("教材"));
    EXPECT_EQ(book.totalPages, 429);
    EXPECT_DOUBLE_EQ(book.readProgress, 0.25);
    EXPECT_EQ(book.tags, (QStringList{QStringLiteral("数学"), QStringLiteral("教材")}));
    EXPECT_EQ(book.fileSize, QStringLiteral("3614365"));
    EXPECT_EQ(book.fileFormat, QStringLiteral("PDF"));
    // Same keys in the same order, Chinese written as itself.
    EXPECT_EQ(book.toJson().dump(), full().dump());
    // Both sides of the comparison above went through dump(), so only this search looks for the
    // characters themselves in the text.
    EXPECT_NE(book.toJson().dump().find("数学分析"), std::string::npos);
}

TEST(BookTest, MissingOrNullOptionalFieldsTakeTheirDefaults) {
    // The first pass leaves the ten optional keys out and the second sets them to null; both must
    // end in the same defaults.
    for (const bool useNull : {false, true}) {
        ordered_json json = {{"md5", "m"}, {"name", "n"}, {"path", "/p.pdf"}, {"image", ""}};
        if (useNull)
            for (const char* key :
                 {"lastReadPage", "lastReadTime", "addedTime", "author", "description",
                  "totalPages", "readProgress", "tags", "fileSize", "fileFormat"})
                json[key] = nullptr;
        // Taken before parsing: a missing time defaults to the current time, so neither time may
        // be earlier than this.
        const qint64 before = DateTime::now().microsecondsSinceEpoch();
        const Book book = Book::fromJson(json);
        EXPECT_EQ(book.lastReadPage, 0);
        EXPECT_EQ(book.totalPages, 0);
        EXPECT_EQ(book.readProgress, 0.0);
        EXPECT_TRUE(book.tags.isEmpty());
        EXPECT_TRUE(book.author.isEmpty() && book.description.isEmpty());
        EXPECT_TRUE(book.fileSize.isEmpty() && book.fileFormat.isEmpty());
        EXPECT_GE(book.lastReadTime.microsecondsSinceEpoch(), before);
        EXPECT_GE(book.addedTime.microsecondsSinceEpoch(), before);
        EXPECT_FALSE(book.lastReadTime.isUtc());

        const std::string written = book.toJson().dump();
        // The zero has to keep its decimal point, because fromJson refuses an integer readProgress
        // and could not read the book back.
        EXPECT_NE(written.find(R"("readProgress":0.0,)"), std::string::npos) << written;
        EXPECT_NE(written.find(R"("tags":[],)"), std::string::npos) << written;
    }
}

TEST(BookTest, RejectsMissingRequiredFieldsAndMistypedValues) {
    struct Case {
        const char* key;
        ordered_json value; // null with `remove` set means: delete the key
        bool remove;
    };
    // Types are matched strictly: 12.0 is refused for a page number, the integer 1 for
    // readProgress, and one number among the tags rejects the whole list. Null is refused for
    // required keys such as md5, though optional keys accept it.
    const Case cases[] = {
        {"md5", nullptr, true},
        {"name", nullptr, true},
        {"path", nullptr, true},
        {"image", nullptr, true},
        {"md5", nullptr, false},
        {"image", 0, false},
        {"name", ordered_json::array({"a"}), false},
        {"lastReadPage", "12", false},
        {"lastReadPage", 12.0, false},
        {"totalPages", true, false},
        {"lastReadTime", 1714555800000, false},
        {"addedTime", "not a date", false},
        {"author", 7, false},
        {"fileSize", 3614365, false},
        {"fileFormat", ordered_json::object(), false},
        {"readProgress", 1, false},
        {"readProgress", "0.5", false},
        {"tags", "数学", false},
        {"tags", ordered_json::array({"a", 1}), false},
    };
    for (const Case& c : cases) {
        // Each case starts from a complete record, so the one changed key is the only possible
        // cause of the exception.
        ordered_json json = full();
        if (c.remove)
            json.erase(c.key);
        else
            json[c.key] = c.value;
        EXPECT_THROW(Book::fromJson(json), BookFormatError) << c.key << " = " << c.value.dump();
    }
    EXPECT_THROW(Book::fromJson(ordered_json::array()), BookFormatError);
}

TEST(BookTest, ZonedTimesAreWrittenBackInUtc) {
    ordered_json json = full();
    json["lastReadTime"] = "2024-05-01T09:30:00+08:00";
    json["addedTime"] = "2024-05-01T09:30:00.5Z";
    // The offset is applied and then dropped: 09:30 at +08:00 becomes 01:30 UTC. The fraction is
    // padded to three digits, so .5 becomes .500.
    const ordered_json written = Book::fromJson(json).toJson();
    EXPECT_EQ(written["lastReadTime"], "2024-05-01T01:30:00.000Z");
    EXPECT_EQ(written["addedTime"], "2024-05-01T09:30:00.500Z");
}

// Berlin skips 02:00-03:00 on 2024-03-31: a book last read "then" must not hide the shelf.
TEST(BookTest, TimesInADaylightSavingGapAreReadAndWrittenBackUnchanged) {
    LocalZone zone("Europe/Berlin");
    ordered_json json = full();
    json["lastReadTime"] = "2024-03-31T02:30:00.000";
    json["addedTime"] = "2024-03-31T02:00:00.000";
    const Book book = Book::fromJson(json);
    // 02:30 does not exist that night, so as a real moment it falls one hour later, at 03:30. The
    // text written below must still be the one that was read.
    EXPECT_EQ(book.lastReadTime.toLocal().toIso8601String(),
              QStringLiteral("2024-03-31T03:30:00.000"));
    const ordered_json written = book.toJson();
    EXPECT_EQ(written["lastReadTime"], "2024-03-31T02:30:00.000");
    EXPECT_EQ(written["addedTime"], "2024-03-31T02:00:00.000");
}

} // namespace
