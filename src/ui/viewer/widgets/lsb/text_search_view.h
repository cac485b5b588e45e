#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class PdfPageTextCache;
class PdfTextSearcher;
class QLabel;
class QListView;
class QProgressBar;
class QStackedLayout;
class QToolButton;
class QVariantAnimation;
class SearchResultListModel;

// The search's progress, previous/next match buttons beside the current match's place among
// them ("第 3 / 39 011 处"), and the result list ("搜索结果"): page headers and one tile per
// match, as a virtual list whose rows are appended while the search runs. A search that ends
// without matches says so, and pages whose text is still being recognised are named.
class TextSearchView : public QWidget {
    Q_OBJECT
public:
    // The searcher belongs to the reader tab and outlives the view.
    explicit TextSearchView(PdfTextSearcher* searcher, QWidget* parent = nullptr);
    ~TextSearchView() override;

    SearchResultListModel* model() const { return _model; }
    PdfPageTextCache* pageTextStore() const { return _pageTextStore; }
    QListView* list() const { return _list; }
    QToolButton* previousButton() const { return _previous; }
    QToolButton* nextButton() const { return _next; }
    QLabel* positionLabel() const { return _position; }
    // Which pages a search cannot see yet because their text is still being recognised.
    QLabel* awaitingLabel() const { return _awaiting; }

    // What the buttons do: the searcher's next or previous match, its tile scrolled into view.
    void goToNextMatch();
    void goToPreviousMatch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _refresh();
    void _rowActivated(int row);
    void _conditionScrollPosition();
    // Scrolls to the current match the search chose, once its row is listed.
    void _followCurrent();
    void _scheduleVisibleRows();
    void _updateVisibleRows();

    QPointer<PdfTextSearcher> _searcher;
    PdfPageTextCache* _pageTextStore;
    SearchResultListModel* _model;
    QProgressBar* _progress;
    QWidget* _progressSpace;
    QToolButton* _previous;
    QToolButton* _next;
    QLabel* _position;
    QStackedLayout* _results;
    QListView* _list;
    QLabel* _noMatches;
    QLabel* _awaiting;
    QVariantAnimation* _scroll;
    QTimer _visibleRows;
    bool _scrollToCurrent = true; // a search already there shows its current match too
};
