#pragma once

#include "pdf/pdf_text_searcher.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QTimer>

class PdfPageTextCache;

// What a result tile shows: the line of the page's text that holds the match, in three pieces.
struct SearchTileText {
    QString before;
    QString match;
    QString after;
    friend bool operator==(const SearchTileText&, const SearchTileText&) = default;
};

// The tile text of a match. Without the page's text (still loading, or unreadable) it is the
// matched text alone; with it, the line around the match: from just after the last line break
// before the match to the first line break at or after its end.
SearchTileText createTextSpanForMatch(const PdfTextMatch& match, const QString* pageText);

// The search results as a list: a header row for every page with matches ("第 N 页") followed
// by one row per match on it. Rows are appended as the search goes on and the list starts over
// when a new search starts; the searcher's reports reach the list at most once per frame.
// Page texts for the tiles are held only for the rows on screen (setVisibleRows).
//
// The searcher and the cache belong to the reader tab and outlive the model. UI thread only.
class SearchResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // Kind
        PageRole,                    // the row's page number
        MatchIndexRole,              // a match row's index in the searcher's matches, else -1
        CurrentRole,                 // the searcher's current match
        BeforeRole,                  // SearchTileText pieces of a match row
        MatchTextRole,
        AfterRole,
    };
    enum Kind { header, match };
    static constexpr int kRowHeight = 50;

    SearchResultListModel(PdfTextSearcher* searcher, PdfPageTextCache* texts,
                          QObject* parent = nullptr);
    ~SearchResultListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Rows in order: a header as the negated page number, a match as its index.
    const QList<int>& listIndexToMatchIndex() const { return _listIndexToMatchIndex; }
    // The row of a match, or -1.
    int rowOfMatch(int matchIndex) const;
    PdfTextSearcher* searcher() const { return _searcher; }

    // Holds the page texts of the tiles in rows first..last and lets go of the others.
    void setVisibleRows(int first, int last);
    // Brings the rows up to date with the searcher now, instead of at the next frame.
    void _searchResultUpdated();

Q_SIGNALS:
    // The rows or the search's progress changed.
    void updated();

private:
    void _currentMatchChanged();
    void _releaseAll();

    QPointer<PdfTextSearcher> _searcher;
    PdfPageTextCache* _texts;
    QList<int> _listIndexToMatchIndex;
    QList<int> _matchIndexToListIndex;
    int _lastSearchNumber = -1;
    int _current = -1;
    QSet<int> _heldPages;
    int _firstVisible = 0;
    int _lastVisible = -1;
    QTimer _frame;
};
