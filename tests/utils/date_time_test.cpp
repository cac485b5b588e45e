/*
 * Checks how date and time text is parsed, refused, converted and written back. A value without a
 * zone is local and keeps its wall clock text; one with a zone becomes an instant in UTC. Tests
 * that depend on local time set the zone first through a LocalZone object, so that the results do
 * not follow the machine's own setting.
 */
#include "utils/date_time.h"

#include "support/local_zone.h"

#include <gtest/gtest.h>

namespace {

struct RoundTrip {
    const char* input;
    const char* written;
};

TEST(DateTimeTest, ParsesAndWritesBackTheStoredForms) {
    LocalZone zone("Asia/Shanghai");
    // Digits past the sixth are cut and not rounded, so .1234567 gives .123456. Output has three
    // fraction digits when the microseconds below them are zero and six otherwise. An offset is
    // subtracted to reach UTC: 09:30 at -01:30 is 11:00, and 00:30 at +01 falls on the day before.
    const RoundTrip cases[] = {
        {"2024-05-01T09:30:00.000", "2024-05-01T09:30:00.000"},
        {"2024-05-01T09:30:00", "2024-05-01T09:30:00.000"},
        {"2024-05-01 09:30:00.000", "2024-05-01T09:30:00.000"},
        {"2025-03-01T14:05:09.123456", "2025-03-01T14:05:09.123456"},
        {"2025-03-01T14:05:09.123000", "2025-03-01T14:05:09.123"},
        {"2025-03-01T14:05:09.1234567", "2025-03-01T14:05:09.123456"},
        {"2025-03-01T14:05:09,5", "2025-03-01T14:05:09.500"},
        {"20250301T140509", "2025-03-01T14:05:09.000"},
        {"2025-03-01", "2025-03-01T00:00:00.000"},
        {"2025-03-01T14:05", "2025-03-01T14:05:00.000"},
        // A zone designator is read as that instant and written back in UTC with "Z".
        {"2024-05-01T09:30:00Z", "2024-05-01T09:30:00.000Z"},
        {"2024-05-01T09:30:00.000+08:00", "2024-05-01T01:30:00.000Z"},
        {"2024-05-01T09:30:00-0130", "2024-05-01T11:00:00.000Z"},
        {"2024-05-01T00:30:00+01", "2024-04-30T23:30:00.000Z"},
    };
    for (const RoundTrip& c : cases) {
        const auto parsed = DateTime::parse(QString::fromUtf8(c.input));
        ASSERT_TRUE(parsed.has_value()) << c.input;
        EXPECT_EQ(parsed->toIso8601String().toStdString(), c.written) << c.input;
    }
}

// Covers malformed text, such as missing leading zeros, a wrong separator, a one-digit offset and
// a point with no digits after it. Each must give an empty result and not a guess.
TEST(DateTimeTest, RejectsTextThatIsNotADateTime) {
    for (const char* text : {"", "yesterday", "2024-5-1", "2024-05-01T9:30", "2024-05-01X09:30:00",
                             "2024-05-01T09:30:00+8", "2024-05-01T09:30:00.", "12345"})
        EXPECT_FALSE(DateTime::parse(QString::fromUtf8(text)).has_value()) << text;
}

// Fields out of range are a broken value; rolling them over would invent a different date.
TEST(DateTimeTest, RefusesFieldsOutOfRangeInsteadOfRollingThemOver) {
    for (const char* text : {"2025-13-45T99:99:99", "2025-13-01T00:00:00", "2025-00-10T00:00:00",
                             "2024-02-30T00:00:00", "2023-02-29T00:00:00", "2024-04-31",
                             "2024-05-01T24:00:00", "2024-05-01T09:60:00", "2024-05-01T09:30:60",
                             "2024-05-01T09:30:00+24:00", "2024-05-01T09:30:00+05:60"})
        EXPECT_FALSE(DateTime::parse(QString::fromUtf8(text)).has_value()) << text;
    // The counterpart to the refused values: a real leap day at the last microsecond of the day is
    // accepted.
    EXPECT_TRUE(DateTime::parse(QStringLiteral("2024-02-29T23:59:59.999999")).has_value());
}

struct GapCase {
    const char* input;
    const char* utc; // the instant it stands for
};

// Europe/Berlin skips 02:00-03:00 on 2024-03-31 and repeats 02:00-03:00 on 2024-10-27.
TEST(DateTimeTest, LocalTimesInADaylightSavingGapMoveForwardAndKeepTheirText) {
    LocalZone zone("Europe/Berlin");
    // A time in the gap is read with the winter offset of one hour, so 02:30 becomes 01:30 UTC.
    // 03:00 already has the summer offset of two hours and becomes 01:00 UTC, the same instant as
    // the skipped 02:00.
    const GapCase cases[] = {
        {"2024-03-31T02:30:00.000", "2024-03-31T01:30:00.000Z"},
        {"2024-03-31T02:00:00.000", "2024-03-31T01:00:00.000Z"},
        {"2024-03-31T02:59:59.999999", "2024-03-31T01:59:59.999999Z"},
        {"2024-03-31T01:59:00.000", "2024-03-31T00:59:00.000Z"},
        {"2024-03-31T03:00:00.000", "2024-03-31T01:00:00.000Z"},
        {"2024-10-27T02:30:00.000", nullptr}, // repeated hour: either instant will do
    };
    for (const GapCase& c : cases) {
        const auto parsed = DateTime::parse(QString::fromUtf8(c.input));
        ASSERT_TRUE(parsed.has_value()) << c.input;
        // The text survives even for a time that no clock showed that day; only the conversions
        // move it forward.
        EXPECT_EQ(parsed->toIso8601String().toStdString(), c.input);
        EXPECT_FALSE(parsed->isUtc());
        // A null `utc` leaves the instant open and checks the text alone.
        if (c.utc) {
            EXPECT_EQ(parsed->toUtc().toIso8601String().toStdString(), c.utc) << c.input;
        }
    }
    // Moved forward: 02:30 that day is 03:30 summer time, after 01:59 winter time.
    EXPECT_EQ(DateTime::parse(QStringLiteral("2024-03-31T02:30:00"))->toLocal().toIso8601String(),
              QStringLiteral("2024-03-31T03:30:00.000"));
}

TEST(DateTimeTest, LocalTimesKeepTheirWallClockAcrossZones) {
    // A zone other than those above, behind UTC, shows that the local text stays the same whatever
    // the offset is.
    LocalZone zone("America/New_York");
    const auto parsed = DateTime::parse(QStringLiteral("2024-07-04T12:00:00.000001"));
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->isUtc());
    EXPECT_EQ(parsed->toIso8601String(), QStringLiteral("2024-07-04T12:00:00.000001"));
    EXPECT_EQ(parsed->toString(), QStringLiteral("2024-07-04 12:00:00.000001"));
    // Noon in New York in July is 16:00 UTC.
    EXPECT_EQ(parsed->toUtc().toIso8601String(), QStringLiteral("2024-07-04T16:00:00.000001Z"));
}

// One microsecond before the epoch is -1. Splitting it into seconds and a fraction has to round
// down, to second -1 and 999999 microseconds; rounding towards zero would give second 0 and a
// negative fraction.
TEST(DateTimeTest, TimesBeforeTheEpochKeepTheirMicroseconds) {
    const auto parsed = DateTime::parse(QStringLiteral("1969-12-31T23:59:59.999999Z"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->microsecondsSinceEpoch(), -1);
    EXPECT_EQ(parsed->toIso8601String(), QStringLiteral("1969-12-31T23:59:59.999999Z"));
}

} // namespace
