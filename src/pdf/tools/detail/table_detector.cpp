/*
 * Words go in as boxes and come out as tables in three steps. They are clustered into rows by
 * their vertical middles, each row is cut into segments at wide gaps or vertical rulings, and
 * consecutive rows are collected into a block for as long as their merged horizontal extents leave
 * no fewer columns than before. When a block ends it is trimmed, its columns are worked out
 * afresh, and it becomes a table only if enough columns are filled or rulings back it up. The
 * rulings are split by direction once, at construction, and the later steps only read them.
 */
#include "pdf/tools/detail/table_detector.h"

#include <algorithm>

namespace pdftools::detail {

namespace {

// A gap wider than this share of the line's height separates cells; spaces between words are
// about a quarter of it.
constexpr double kCellGap = 0.6;
// Rows of one table stand at most this many line heights apart (ruled rows further).
constexpr double kRowGap = 2.5;
constexpr double kRuledRowGap = 6.0;
// Lines shorter than this many points are strokes of a glyph or a mark, not rules.
constexpr double kMinRuling = 4.0;
// How far (points) outside a table's words its frame may be drawn.
constexpr double kRuleMargin = 12.0;

// Sorts its own copy and takes the upper middle for an even count: {10, 12} gives 12.
double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int Table::denseColumns() const {
    int dense = 0;
    for (int column = 0; column < columnCount(); ++column) {
        // Indexing by column relies on every row having as many cells as the first, which _table()
        // ensures.
        const auto filled =
            std::count_if(rows.cbegin(), rows.cend(),
                          [column](const QStringList& r) { return !r[column].isEmpty(); });
        // Doubling avoids the rounding of an integer division: 2 of 3 rows count as half, 2 of 5
        // do not.
        if (filled * 2 >= rows.size())
            ++dense;
    }
    return dense;
}

TableDetector::TableDetector(QList<WordBox> words, QList<QLineF> rulings)
    : _words(std::move(words)) {
    for (const QLineF& line : rulings) {
        if (line.length() < kMinRuling)
            continue;
        // qFuzzyCompare is relative and hardly tolerates any difference next to 0, hence the + 1
        // on both sides. Slanted lines end up in neither list.
        if (qFuzzyCompare(line.x1() + 1, line.x2() + 1))
            _vertical.append(line);
        else if (qFuzzyCompare(line.y1() + 1, line.y2() + 1))
            _horizontal.append(line);
    }
}

QList<TableDetector::Row> TableDetector::_rows() const {
    QList<WordBox> words;
    for (const WordBox& word : _words)
        if (!word.text.trimmed().isEmpty() && word.box.height() > 0)
            words.append(word);
    // With the words in order of their middles, each one needs comparing with the last row only.
    std::sort(words.begin(), words.end(), [](const WordBox& a, const WordBox& b) {
        return a.box.center().y() < b.box.center().y();
    });
    // A word joins the row whose middle lies within half a line of its own.
    QList<QList<WordBox>> grouped;
    QList<QRectF> boxes;
    for (const WordBox& word : words) {
        if (!grouped.isEmpty()) {
            const QRectF& row = boxes.last();
            // Half the smaller height: for a row 12 high and a word 10 high, middles up to 5 apart
            // join. The row's box grows with each word, so its middle can shift.
            const double tolerance = std::min(row.height(), word.box.height()) / 2;
            if (std::abs(row.center().y() - word.box.center().y()) <= tolerance) {
                grouped.last().append(word);
                boxes.last() = row.united(word.box);
                continue;
            }
        }
        grouped.append({word});
        boxes.append(word.box);
    }
    QList<Row> rows;
    for (QList<WordBox>& row : grouped) {
        // _segments() compares a word only with the segment before it, so the words must run from
        // left to right.
        std::sort(row.begin(), row.end(),
                  [](const WordBox& a, const WordBox& b) { return a.box.left() < b.box.left(); });
        QList<double> heights;
        for (const WordBox& word : row)
            heights.append(word.box.height());
        // Starts as a null rectangle, which united() ignores, so the origin is not drawn into the
        // row's box.
        QRectF box;
        for (const WordBox& word : row)
            box = box.united(word.box);
        // The median keeps one unusually tall word from widening the gap that the whole row needs
        // between cells.
        rows.append({box, _segments(row, median(heights))});
    }
    return rows;
}

QList<TableDetector::Segment> TableDetector::_segments(const QList<WordBox>& words,
                                                       double height) const {
    QList<Segment> segments;
    for (const WordBox& word : words) {
        if (!segments.isEmpty()) {
            Segment& last = segments.last();
            const double gap = word.box.left() - last.box.right();
            // At a height of 10, a gap of 5 joins and one of 7 starts a new cell. Overlapping
            // words have a negative gap and join too, unless a ruling divides them.
            if (gap <= kCellGap * height && !_rulingBetween(last.box, word.box)) {
                last.box = last.box.united(word.box);
                last.text += QLatin1Char(' ') + word.text;
                continue;
            }
        }
        segments.append({word.box, word.text});
    }
    return segments;
}

bool TableDetector::_rulingBetween(const QRectF& left, const QRectF& right) const {
    const double middle = (left.center().y() + right.center().y()) / 2;
    return std::any_of(_vertical.cbegin(), _vertical.cend(), [&](const QLineF& line) {
        const double top = std::min(line.y1(), line.y2()), bottom = std::max(line.y1(), line.y2());
        // Measured from centre to centre, so a rule that touches or cuts into the edge of a word
        // still divides the two.
        return line.x1() >= left.center().x() && line.x1() <= right.center().x() && top <= middle &&
               bottom >= middle;
    });
}

bool TableDetector::_ruledBetween(const QRectF& above, const QRectF& below) const {
    return std::any_of(_horizontal.cbegin(), _horizontal.cend(), [&](const QLineF& line) {
        const double left = std::min(line.x1(), line.x2()), right = std::max(line.x1(), line.x2());
        // The rule has to pass over the left edge of the lower row only; it need not span the
        // row's whole width.
        return line.y1() >= above.center().y() && line.y1() <= below.center().y() &&
               left <= below.left() && right >= below.left();
    });
}

bool TableDetector::_ruledWithin(const QRectF& bounds) const {
    const QRectF around = bounds.adjusted(-kRuleMargin, -kRuleMargin, kRuleMargin, kRuleMargin);
    const auto inside = [&around](const QLineF& line) {
        // Both ends must lie inside, so a line running across the page far beyond the words does
        // not count as the table's own.
        return around.contains(line.p1()) && around.contains(line.p2());
    };
    return std::any_of(_vertical.cbegin(), _vertical.cend(), inside) ||
           std::any_of(_horizontal.cbegin(), _horizontal.cend(), inside);
}

QList<TableDetector::Interval> TableDetector::_merged(QList<Interval> intervals, const Row& row) {
    for (const Segment& segment : row.segments)
        intervals.append({segment.box.left(), segment.box.right()});
    // Ordered by left edge, an interval can overlap only the last merged one.
    std::sort(intervals.begin(), intervals.end());
    QList<Interval> merged;
    for (const Interval& interval : intervals) {
        // {10, 40} and {30, 60} become {10, 60}, while {10, 40} and {40, 60} merely touch and stay
        // two columns.
        if (!merged.isEmpty() && interval.first < merged.last().second)
            merged.last().second = std::max(merged.last().second, interval.second);
        else
            merged.append(interval);
    }
    return merged;
}

// `columns` must be merged from these same rows: each segment then lies within one of them and the
// search below cannot come back empty, which the indexing depends on.
Table TableDetector::_table(const QList<Row>& rows, const QList<Interval>& columns) {
    Table table;
    for (const Row& row : rows) {
        QStringList cells(columns.size());
        for (const Segment& segment : row.segments) {
            const double middle = segment.box.center().x();
            const auto column =
                std::find_if(columns.cbegin(), columns.cend(), [middle](const Interval& c) {
                    return middle >= c.first && middle <= c.second;
                });
            QString& cell = cells[column - columns.cbegin()];
            // Two segments of one row share a column when another row's wider segment spans both;
            // their texts are joined in reading order.
            cell = cell.isEmpty() ? segment.text : cell + QLatin1Char(' ') + segment.text;
            table.bounds = table.bounds.united(segment.box);
        }
        table.rows.append(cells);
    }
    return table;
}

QList<Table> TableDetector::tables() const {
    QList<Table> found;
    QList<Row> block;
    QList<Interval> columns;
    const auto close = [&] {
        // Rows of one cell at the end are the text that follows the table.
        while (!block.isEmpty() && block.last().segments.size() < 2)
            block.removeLast();
        const auto multi = std::count_if(block.cbegin(), block.cend(),
                                         [](const Row& row) { return row.segments.size() >= 2; });
        if (multi >= 2) {
            // Computed again rather than taken from `columns`, which still includes the extents of
            // the rows just trimmed.
            QList<Interval> all;
            for (const Row& row : std::as_const(block))
                all = _merged(all, row);
            Table table = _table(block, all);
            // Two aligned columns without rules are most often numbered lines, a page's header
            // or a list of terms; three or more filled ones, or ruled ones, are tables.
            const int filled = table.denseColumns();
            if (table.rows.size() >= 3 &&
                (filled >= 3 || (filled >= 2 && _ruledWithin(table.bounds))))
                found.append(table);
        }
        block.clear();
        columns.clear();
    };
    for (const Row& row : _rows()) {
        if (!block.isEmpty()) {
            const Row& last = block.last();
            const double gap = row.box.top() - last.box.bottom();
            const double height = std::max(row.box.height(), last.box.height());
            // For rows 10 high, a gap of up to 25 is near enough by itself, and up to 60 with a
            // rule between them.
            const bool near = gap <= kRowGap * height ||
                              (gap <= kRuledRowGap * height && _ruledBetween(last.box, row.box));
            // With columns {0, 40} and {60, 100}, a row holding {20, 80} merges all into {0, 100}:
            // one column instead of two, so the block ends. A row that adds a column is accepted.
            const QList<Interval> merged = _merged(columns, row);
            // A row that bridges a gap between columns is not part of the table.
            if (near && merged.size() >= columns.size()) {
                // `last` refers into `block` and must not be used after this append or after
                // close().
                block.append(row);
                columns = merged;
                continue;
            }
            close();
        }
        // The row that ended a block also gets here and may open the next one; a row of one cell
        // never opens a block.
        if (row.segments.size() >= 2) {
            block.append(row);
            columns = _merged({}, row);
        }
    }
    // No further row follows to end the last block.
    close();
    return found;
}

} // namespace pdftools::detail
