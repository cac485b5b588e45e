#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A point in time with microsecond precision that remembers whether it is a local time or UTC.
// The stored formats (the bookshelf, annotation archives) carry microseconds and write UTC times
// back with "Z", which QDateTime (millisecond precision) cannot express on its own.
class DateTime {
public:
    DateTime() = default;
    static DateTime now();
    static DateTime fromMicrosecondsSinceEpoch(qint64 us, bool isUtc = false);
    static DateTime fromQDateTime(const QDateTime& dt);

    // ISO 8601 as the stored formats accept it: "2024-05-01T09:30:00.000", a space instead of
    // "T", basic forms without separators, a fraction of any length (the first six digits count),
    // and an optional zone ("Z", "+08", "+0800", "+08:00"). A time with a zone is read as that
    // instant in UTC; one without is a local time. A local time in a daylight-saving gap is moved
    // forward by the gap and still written back as it was read. Out-of-range fields (month 13,
    // 30 February, hour 24) are refused. Returns nothing when the text is not such a date-time.
    static std::optional<DateTime> parse(const QString& text);

    bool isValid() const { return _valid; }
    bool isUtc() const { return _utc; }
    qint64 microsecondsSinceEpoch() const { return _us; }
    qint64 millisecondsSinceEpoch() const;
    DateTime toLocal() const { return fromMicrosecondsSinceEpoch(_us, false); }
    DateTime toUtc() const { return fromMicrosecondsSinceEpoch(_us, true); }
    // Millisecond precision, in local time or UTC as this value is.
    QDateTime toQDateTime() const;

    // "YYYY-MM-DDTHH:MM:SS.mmm", three more digits when the microseconds are not zero, and "Z"
    // for UTC values.
    QString toIso8601String() const;
    // The same with a space in place of the "T".
    QString toString() const;

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a._valid == b._valid && a._us == b._us && a._utc == b._utc &&
               a._gapWallUs == b._gapWallUs;
    }

private:
    QString _format(QChar separator) const;

    qint64 _us = 0;
    bool _utc = false;
    bool _valid = false;
    // The wall-clock reading (as if it were UTC) of a parsed local time that the zone skips.
    std::optional<qint64> _gapWallUs;
};
