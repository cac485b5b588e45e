/*
 * Turns text into a count of microseconds since the epoch and back, leaving calendar and zone work
 * to QDateTime and carrying the part below a millisecond beside it. Parsing checks the fields,
 * then reaches the count by one of three paths: an explicit offset, an ordinary local time, or a
 * local time the zone skips. Formatting splits the count again, rounding down so that times before
 * 1970 come out right.
 */
#include "utils/date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

constexpr qint64 kUsPerMs = 1000;
constexpr qint64 kUsPerSecond = 1000 * kUsPerMs;

// C++ division rounds towards zero; this rounds down. For one microsecond before the epoch, -1 /
// 1000 is 0, corrected to -1, and `floorMod` gives 999, so the remainder is never negative for a
// positive `b`.
qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
qint64 floorMod(qint64 a, qint64 b) {
    return a - floorDiv(a, b) * b;
}

// Microseconds from whole milliseconds plus a remainder; nothing when they do not fit, as for
// dates a few hundred thousand years away.
std::optional<qint64> microseconds(qint64 ms, qint64 extraUs) {
    // Both builtins return true on overflow, so `us` is used only when it is exact.
    qint64 us = 0;
    if (__builtin_mul_overflow(ms, kUsPerMs, &us) || __builtin_add_overflow(us, extraUs, &us))
        return std::nullopt;
    return us;
}

// Years outside four digits get a sign and six digits, which `parse` reads back: 44 gives "0044",
// -44 gives "-000044" and 12024 gives "+012024".
QString yearText(int year) {
    if (year >= 0 && year <= 9999)
        return QString::number(year).rightJustified(4, '0');
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QString::number(std::abs(year)).rightJustified(6, '0');
}

QString two(int v) {
    return QString::number(v).rightJustified(2, '0');
}
QString three(int v) {
    return QString::number(v).rightJustified(3, '0');
}

} // namespace

DateTime DateTime::now() {
    return fromQDateTime(QDateTime::currentDateTime());
}

DateTime DateTime::fromMicrosecondsSinceEpoch(qint64 us, bool isUtc) {
    DateTime dt;
    dt._us = us;
    dt._utc = isUtc;
    dt._valid = true;
    return dt;
}

DateTime DateTime::fromQDateTime(const QDateTime& dt) {
    if (!dt.isValid())
        return {};
    // A value with a fixed offset or a named zone keeps its instant but counts as local time from
    // here on.
    return fromMicrosecondsSinceEpoch(dt.toMSecsSinceEpoch() * kUsPerMs, dt.timeSpec() == Qt::UTC);
}

qint64 DateTime::millisecondsSinceEpoch() const {
    return floorDiv(_us, kUsPerMs);
}

QDateTime DateTime::toQDateTime() const {
    if (!_valid)
        return {};
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), _utc ? Qt::UTC : Qt::LocalTime);
}

std::optional<DateTime> DateTime::parse(const QString& text) {
    // The year takes up to six digits, then gives some back until month and day fit: "20240501"
    // ends as 2024, 05, 01. The zone sits inside the optional time part, so a date alone has none
    // and means local midnight.
    static const QRegularExpression re(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                       R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A field left out counts as 0, so "2024-05-01T09" is 09:00:00.
    auto number = [&](int group) {
        return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt();
    };
    const int year = number(1);
    const int month = number(2);
    const int day = number(3);
    const qint64 hour = number(4), minute = number(5), second = number(6);
    qint64 fraction = 0;
    const QString digits = m.captured(7);
    // Pads or cuts the fraction to six digits: ".5" gives 500000 and ".1234567" gives 123456,
    // without rounding.
    for (int i = 0; i < 6; ++i)
        fraction = fraction * 10 + (i < digits.size() ? digits[i].digitValue() : 0);

    // Out-of-range fields are refused, never rolled over: "2025-13-45" is a broken value, not a
    // date in 2026.
    if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QDate date(year, month, day);
    const qint64 timeUs = ((hour * 60 + minute) * 60 + second) * kUsPerSecond + fraction;

    const bool hasZone = !m.captured(8).isEmpty();
    std::optional<qint64> us;
    std::optional<qint64> gapWallUs;
    if (hasZone) {
        const qint64 zoneHours = number(10), zoneMinutes = number(11);
        if (zoneHours > 23 || zoneMinutes > 59)
            return std::nullopt;
        qint64 offsetMinutes = zoneHours * 60 + zoneMinutes;
        if (m.captured(9) == QLatin1String("-"))
            offsetMinutes = -offsetMinutes;
        const qint64 dayStartMs = QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        // Local time minus offset is UTC. For 00:30+08:00 the sum is 30 - 480 = -450 minutes,
        // which lands at 16:30 on the previous day.
        us = microseconds(dayStartMs, timeUs - offsetMinutes * 60 * kUsPerSecond);
    } else {
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(timeUs / kUsPerMs));
        const QDateTime local(date, time, Qt::LocalTime);
        if (local.isValid()) {
            us = microseconds(local.toMSecsSinceEpoch(), timeUs % kUsPerMs);
        } else {
            // A wall-clock time the local zone skips (a daylight-saving gap) is read with the
            // offset in force before the gap, i.e. moved forward by the gap's length, as ISO 8601
            // readers do. Its text is kept so that writing it back changes nothing.
            const qint64 wallMs = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
            // The offset is taken a day earlier to get the one before the gap. Where clocks go
            // from +01:00 to +02:00 at 02:00, 02:30 becomes 01:30 UTC, which local time shows as
            // 03:30.
            const int offsetBefore = QDateTime::fromMSecsSinceEpoch(wallMs - 86400 * 1000, Qt::UTC)
                                         .toLocalTime()
                                         .offsetFromUtc();
            us = microseconds(wallMs - qint64(offsetBefore) * 1000, timeUs % kUsPerMs);
            gapWallUs = microseconds(wallMs, timeUs % kUsPerMs);
        }
    }
    if (!us)
        return std::nullopt;
    DateTime dt = fromMicrosecondsSinceEpoch(*us, hasZone);
    dt._gapWallUs = gapWallUs;
    return dt;
}

QString DateTime::_format(QChar separator) const {
    if (!_valid)
        return {};
    const qint64 shownUs = _gapWallUs.value_or(_us);
    // The skipped reading is formatted as UTC because that zone has no gaps; `_utc` stays false,
    // so no "Z" follows.
    const QDateTime dt = _gapWallUs
                             ? QDateTime::fromMSecsSinceEpoch(floorDiv(shownUs, kUsPerMs), Qt::UTC)
                             : toQDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Only the digits below the millisecond: a fraction of 123456 prints "123" from the time and
    // "456" from here.
    const int micro = int(floorMod(shownUs, kUsPerMs));
    QString out = yearText(d.year()) + '-' + two(d.month()) + '-' + two(d.day()) + separator +
                  two(t.hour()) + ':' + two(t.minute()) + ':' + two(t.second()) + '.' +
                  three(t.msec());
    if (micro != 0)
        out += three(micro);
    if (_utc)
        out += 'Z';
    return out;
}

QString DateTime::toIso8601String() const {
    return _format('T');
}

QString DateTime::toString() const {
    return _format(' ');
}
