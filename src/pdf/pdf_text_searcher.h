#pragma once

#include "pdf/page_text_ranges.h"
#include "pdf/pdf_document.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>

// One occurrence of the search text.
struct PdfTextMatch {
    int pageNumber = 0;  // 1-based
    TextRange range;     // into PdfDocument::pageText(pageNumber)->text()
    QString text;        // the matched characters as they are on the page
    QList<QRectF> rects; // page units, one per line the match touches: what the match painter fills
};

// The non-overlapping case-insensitive occurrences of `query` in a page's text, in order. A
// line break in the text counts as a space, and runs of white space in the query as one space.
QList<TextRange> findTextMatches(const QString& pageText, const QString& query);

// Full-text search over one document, the engine's "text searcher".
//
// startSearch() waits for the debounce interval (500 ms) after the last call, then scans the
// pages in order on a worker thread (taking turns with the other work on the document, one page
// at a time) and reports after every page. The first current match is the first one at or after
// the page the search was started from; without one there, the first of the document, once the
// scan is over.
// Matching is case-insensitive; a line break in the page text matches a space in the query, so a
// phrase that wraps is found. Matches do not overlap.
//
// Threads: a QObject of the thread that made it (the UI thread); call it and read it from that
// thread only. Everything it reports arrives there. Destroying it stops the worker without
// waiting: the page being read is aborted and whatever it finds is dropped.
class PdfTextSearcher : public QObject {
    Q_OBJECT
public:
    explicit PdfTextSearcher(std::shared_ptr<PdfDocument> document, QObject* parent = nullptr);
    ~PdfTextSearcher() override;

    // Starts a new search after the debounce interval, its first match to be shown at or after
    // `fromPage` (1-based). The text of the search that was last started (or is waiting to start)
    // does nothing; an empty text stops and clears the search.
    void startSearch(const QString& text, int fromPage = 1);
    // Stops a running or waiting search; the matches found so far stay.
    void stop();
    void setDebounceInterval(int milliseconds);

    const std::shared_ptr<PdfDocument>& document() const { return _document; }
    QString searchText() const { return _query; }
    const QList<PdfTextMatch>& matches() const { return _matches; }
    // Indices into matches() of the matches on a page, in text order.
    QList<int> matchIndicesOnPage(int pageNumber) const;
    int currentMatchIndex() const { return _current; } // -1 before the first match
    bool isRunning() const;                            // waiting or scanning
    int searchedPageCount() const { return _searched; }
    int totalPageCount() const;
    // Grows by one with every search that starts; lets a list know it must rebuild.
    int searchNumber() const { return _searchNumber; }

    // Moves the current match. Next from "none" goes to the first match; next on the last and
    // previous on the first stay. Each change emits currentMatchChanged.
    void goToNextMatch();
    void goToPreviousMatch();
    void goToMatch(int index);

    // The page's text changed (recognised from its image): the current search reads the page
    // again and its matches there replace the earlier ones, wherever the scan is. Emits
    // pageTextChanged for the lists that keep page texts.
    void notePageTextChanged(int pageNumber);
    // Pages whose text is still to come (being recognised), in page order: a search cannot find
    // anything on them yet. Emits changed().
    void setPagesAwaitingText(QList<int> pages);
    const QList<int>& pagesAwaitingText() const { return _awaiting; }

Q_SIGNALS:
    // Any change of the state above: matches, progress, running, current match.
    void changed();
    void pageSearched(int pageNumber, int matchesOnPage);
    // The view should show matches()[index] (also emitted when the first match is found).
    void currentMatchChanged(int index);
    void finished();
    void pageTextChanged(int pageNumber);

private:
    struct Worker;
    void _run();
    void _stopWorker();
    void _pageDone(int generation, int pageNumber, QList<PdfTextMatch> found);
    void _searchDone(int generation);
    void _pageRead(int generation, int pageNumber, QList<PdfTextMatch> found);
    // Puts `found` in the place of the page's matches, keeping the list in page order and the
    // current match where it was.
    void _setPageMatches(int pageNumber, QList<PdfTextMatch> found);

    std::shared_ptr<PdfDocument> _document;
    QTimer _debounce;
    QString _query;
    int _fromPage = 1;
    QList<PdfTextMatch> _matches;
    QHash<int, QList<int>> _byPage;
    int _current = -1;
    int _searched = 0;
    int _searchNumber = 0;
    bool _scanning = false;
    QSet<int> _reread; // pages of this search read again since their text changed
    QList<int> _awaiting;
    std::shared_ptr<Worker> _worker;
};
