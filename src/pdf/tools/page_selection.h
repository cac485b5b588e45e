#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

// A page selection typed by a person: "1,3,5-7", also open ranges "8-" (to the end) and "-3"
// (from the start), reverse ranges "5-3" (5, 4, 3) and "z" or "last" for the last page, as qpdf
// reads them. Pages are 1-based; ranges keep the order and repetitions they were typed in.
class PageSelection {
    Q_DECLARE_TR_FUNCTIONS(PageSelection)

public:
    struct Range {
        int first = 0;
        int last = 0; // below `first` in a reverse range
        bool operator==(const Range&) const = default;
        // From `first` to `last`, counting down in a reverse range.
        QList<int> pages() const;
    };

    // Parses `text` against a document of `pageCount` pages. On failure error() says why in the
    // words the forms show ("页码超出范围: 12（共 10 页）", "无法识别: 3-a").
    static PageSelection parse(const QString& text, int pageCount);

    bool isValid() const { return _error.isEmpty(); }
    QString error() const { return _error; }
    const QList<Range>& ranges() const { return _ranges; }
    // Every selected page in order, ranges expanded.
    QList<int> pages() const;
    // The ranges written back in the compact form ("1-3,5").
    static QString format(const QList<Range>& ranges);
    // Consecutive pages folded into ranges: {1,2,3,5} -> 1-3, 5.
    static QList<Range> rangesOf(const QList<int>& pages);

private:
    QList<Range> _ranges;
    QString _error;
};
