#pragma once

// Private to src/pdf/tools: finding tables in the words of a page. Pure logic over boxes in page
// units (y down); no MuPDF here, so it is tested on word boxes alone.

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace pdftools::detail {

struct WordBox {
    QRectF box; // page units
    QString text;
};

// A table as rows of cells; every row has one cell per column, empty where nothing was written.
struct Table {
    QList<QStringList> rows;
    QRectF bounds; // page units
    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    // The columns with text in at least half of the rows.
    int denseColumns() const;
};

// Words are grouped into rows by their vertical middles and into cells by the gaps between them;
// a run of rows whose cells leave the same vertical gaps free is a table. Ruling lines of the
// page (vertical ones divide cells that nearly touch, horizontal ones let ruled rows stand
// further apart) help where the page has them.
class TableDetector {
public:
    explicit TableDetector(QList<WordBox> words, QList<QLineF> rulings = {});

    // The tables from top to bottom.
    QList<Table> tables() const;

private:
    struct Segment {
        QRectF box;
        QString text;
    };
    struct Row {
        QRectF box;
        QList<Segment> segments;
    };
    using Interval = std::pair<double, double>;

    QList<Row> _rows() const;
    QList<Segment> _segments(const QList<WordBox>& words, double height) const;
    bool _rulingBetween(const QRectF& left, const QRectF& right) const;
    bool _ruledBetween(const QRectF& above, const QRectF& below) const;
    bool _ruledWithin(const QRectF& bounds) const;
    static QList<Interval> _merged(QList<Interval> intervals, const Row& row);
    static Table _table(const QList<Row>& rows, const QList<Interval>& columns);

    QList<WordBox> _words;
    QList<QLineF> _vertical;
    QList<QLineF> _horizontal;
};

} // namespace pdftools::detail
