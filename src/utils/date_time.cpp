#include "utils/date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

constexpr qint64 kUsPerMs = 1000;
constexpr qint64 kUsPerSecond = 1000 * kUsPerMs;

qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
qint64 floorMod(qint64 a, qint64 b) {
    return a - floorDiv(a, b) * b;
}

// Microseconds from whole milliseconds plus a remainder; nothing when they do not fit, as for
// dates a few hundred thousand years away.
std::optional<qint64> microseconds(qint64 ms, qint64 extraUs) {
    qint64 us = 0;
    if (__builtin_mul_overflow(ms, kUsPerMs, &us) || __builtin_add_overflow(us, extraUs, &us))
        return std::nullopt;
    return us;
}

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
    static const QRegularExpression re(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                       R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    auto number = [&](int group) {
        return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt();
    };
    const int year = number(1);
    const int month = number(2);
    const int day = number(3);
    const qint64 hour = number(4), minute = number(5), second = number(6);
    qint64 fraction = 0;
    const QString digits = m.captured(7);
    for (int i = 0; i < 6; ++i)
        fraction = fraction * 10 + (i < digits.size() ? digits[i].digitValue() : 0);

    // Roll over out-of-range months and days the way a calendar addition does.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    if (!date.isValid())
        return std::nullopt;
    const qint64 timeUs = ((hour * 60 + minute) * 60 + second) * kUsPerSecond + fraction;

    const bool hasZone = !m.captured(8).isEmpty();
    std::optional<qint64> us;
    if (hasZone) {
        qint64 offsetMinutes = 0;
        if (!m.captured(9).isEmpty()) {
            offsetMinutes = number(10) * 60 + number(11);
            if (m.captured(9) == QLatin1String("-"))
                offsetMinutes = -offsetMinutes;
        }
        const qint64 dayStartMs = QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        us = microseconds(dayStartMs, timeUs - offsetMinutes * 60 * kUsPerSecond);
    } else {
        // Local wall-clock time: split into whole milliseconds for the zone lookup.
        const qint64 wholeDays = floorDiv(timeUs, 86400 * kUsPerSecond);
        const qint64 inDayUs = floorMod(timeUs, 86400 * kUsPerSecond);
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(inDayUs / kUsPerMs));
        const QDateTime local(date.addDays(wholeDays), time, Qt::LocalTime);
        if (!local.isValid())
            return std::nullopt;
        us = microseconds(local.toMSecsSinceEpoch(), inDayUs % kUsPerMs);
    }
    if (!us)
        return std::nullopt;
    return fromMicrosecondsSinceEpoch(*us, hasZone);
}

QString DateTime::_format(QChar separator) const {
    if (!_valid)
        return {};
    const QDateTime dt = toQDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    const int micro = int(floorMod(_us, kUsPerMs));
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
