/*
 * Turns typed page selections into ranges and page lists, and page lists back into text. parse()
 * splits at commas and stops at the first bad part, with the reason in _error; ranges from earlier
 * parts stay in the result, so isValid() has to be asked first. pages() expands the ranges, while
 * rangesOf() and format() go the other way.
 */
#include "pdf/tools/page_selection.h"

#include <QRegularExpression>

namespace {

// A page number of at most nine digits, so that the value always fits an int, or the last page.
bool readNumber(const QString& text, int pageCount, int& value) {
    if (text.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("last"), Qt::CaseInsensitive) == 0) {
        value = pageCount;
        return true;
    }
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    if (!digits.match(text).hasMatch())
        return false;
    value = text.toInt();
    return true;
}

} // namespace

PageSelection PageSelection::parse(const QString& text, int pageCount) {
    PageSelection result;
    const QString cleaned =
        QString(text).replace(QChar(0xFF0C), QLatin1Char(',')); // full-width comma
    for (const QString& rawPart : cleaned.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Inner spaces go too, so "5 - 7" reads as "5-7"; the error message still quotes the part
        // as typed.
        const QString part = rawPart.simplified().remove(QLatin1Char(' '));
        if (part.isEmpty())
            continue;
        Range range;
        // The split is at the first dash: "1-2-3" gives "1" and "2-3", which readNumber() rejects.
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        bool ok = true;
        if (dash < 0) {
            ok = readNumber(part, pageCount, range.first);
            range.last = range.first;
        } else {
            const QString from = part.left(dash);
            const QString to = part.mid(dash + 1);
            if (from.isEmpty() && to.isEmpty())
                ok = false;
            else {
                // An omitted end keeps its default: with 10 pages, "8-" gives 8 to 10 and "-3"
                // gives 1 to 3.
                range.first = 1;
                range.last = pageCount;
                if (!from.isEmpty())
                    ok = readNumber(from, pageCount, range.first);
                if (ok && !to.isEmpty())
                    ok = readNumber(to, pageCount, range.last);
            }
        }
        if (!ok) {
            result._error = tr("无法识别: %1").arg(rawPart.trimmed());
            return result;
        }
        // With both ends inside 1..pageCount, the pages between them are inside too, in either
        // direction.
        for (int page : {range.first, range.last}) {
            if (page < 1 || page > pageCount) {
                result._error = tr("页码超出范围: %1（共 %2 页）").arg(page).arg(pageCount);
                return result;
            }
        }
        result._ranges.append(range);
    }
    // Reached by empty text or by commas and blanks alone.
    if (result._ranges.isEmpty())
        result._error = tr("没有选择任何页面");
    return result;
}

QList<int> PageSelection::Range::pages() const {
    QList<int> pages;
    const int step = first <= last ? 1 : -1;
    // The loop stops one step past `last`, so `last` is included: 5 to 3 has step -1 and stops at
    // 2.
    for (int page = first; page != last + step; page += step)
        pages.append(page);
    return pages;
}

QList<int> PageSelection::pages() const {
    QList<int> pages;
    for (const Range& range : _ranges)
        pages.append(range.pages());
    return pages;
}

QString PageSelection::format(const QList<Range>& ranges) {
    QStringList parts;
    for (const Range& range : ranges)
        parts.append(range.first == range.last
                         ? QString::number(range.first)
                         : QStringLiteral("%1-%2").arg(range.first).arg(range.last));
    return parts.join(QLatin1Char(','));
}

QList<PageSelection::Range> PageSelection::rangesOf(const QList<int>& pages) {
    QList<Range> ranges;
    for (int page : pages) {
        // Only a page one above the previous end extends a range, so descending or repeated pages
        // stay single: {3,2,2} gives 3, 2, 2.
        if (!ranges.isEmpty() && ranges.last().last + 1 == page)
            ranges.last().last = page;
        else
            ranges.append({page, page});
    }
    return ranges;
}
