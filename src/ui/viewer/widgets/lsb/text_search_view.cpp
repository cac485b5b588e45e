/*
 * Presents a running or finished search: progress, position, pages without text yet, and the list
 * of matches. The model's updated signal drives _refresh, which rereads the searcher and sets all
 * the labels and buttons. Scrolling, resizing and new rows go through a zero-delay timer to
 * _updateVisibleRows, which tells the model which rows are in view. Both paths end in
 * _followCurrent, which scrolls to a newly chosen match as soon as its row exists and the list has
 * a size.
 */
#include "ui/viewer/widgets/lsb/text_search_view.h"

#include "pdf/pdf_text_searcher.h"
#include "ui/common/app_theme.h"
#include "ui/common/icon_button.h"
#include "ui/common/icons.h"
#include "ui/viewer/vm/pdf_page_text_cache.h"
#include "ui/viewer/vm/search_result_list_model.h"
#include "ui/viewer/widgets/lsb/search_result_tile.h"
#include "utils/number_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

// The initialisers follow the declaration order in the header: the model takes the page text
// cache, so the cache has to be declared and built first.
TextSearchView::TextSearchView(PdfTextSearcher* searcher, QWidget* parent)
    : QWidget(parent)
    , _searcher(searcher)
    , _pageTextStore(new PdfPageTextCache(searcher->document(), this))
    , _model(new SearchResultListModel(searcher, _pageTextStore, this))
    , _progress(new QProgressBar(this))
    , _progressSpace(new QWidget(this))
    , _previous(makeIconButton(Icons::keyboardArrowUp, &ColorScheme::onSurface, 16,
                               tr("上一个匹配"), this))
    , _next(makeIconButton(Icons::keyboardArrowDown, &ColorScheme::onSurface, 16, tr("下一个匹配"),
                           this))
    , _position(new QLabel(this))
    , _list(new QListView(this))
    , _noMatches(new QLabel(tr("没有找到匹配项"), this))
    , _awaiting(new QLabel(this))
    , _scroll(new QVariantAnimation(this)) {
    _progress->setFixedHeight(4);
    _progress->setTextVisible(false);
    _progress->setAccessibleName(tr("搜索进度"));
    // Same height as the progress bar. _refresh shows exactly one of the two, so the buttons below
    // do not jump when a search starts or ends.
    _progressSpace->setFixedHeight(4);
    _previous->setToolTip(_previous->accessibleName());
    _next->setToolTip(_next->accessibleName());

    _list->setModel(_model);
    _list->setItemDelegate(new SearchResultTile(_list));
    // Lets the list measure one row for all. _conditionScrollPosition and _updateVisibleRows
    // likewise multiply and divide by one row height.
    _list->setUniformItemSizes(true);
    _list->setAccessibleName(tr("搜索结果"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->viewport()->setAutoFillBackground(false);
    // The viewport's resize events go to the viewport, not to this widget, so a filter is needed
    // to see them.
    _list->viewport()->installEventFilter(this);
    _noMatches->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _noMatches->setContentsMargins(0, 16, 0, 0);
    _awaiting->setWordWrap(true);
    _awaiting->setContentsMargins(12, 0, 12, 4);
    AppTheme::follow(_awaiting, [label = _awaiting] {
        label->setStyleSheet(QStringLiteral("color:%1; font-size:12px;")
                                 .arg(AppTheme::current().onSurfaceVariant.name()));
    });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addWidget(_previous);
    buttons->addWidget(_next);
    buttons->addStretch(1);
    buttons->addWidget(_position);
    _results = new QStackedLayout;
    _results->addWidget(_list);
    _results->addWidget(_noMatches);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_progress);
    layout->addWidget(_progressSpace);
    layout->addLayout(buttons);
    layout->addSpacing(4);
    layout->addWidget(_awaiting);
    layout->addLayout(_results, 1);

    _scroll->setDuration(300);
    _scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _list->verticalScrollBar()->setValue(v.toInt()); });
    _visibleRows.setSingleShot(true);
    // Fires on the next pass of the event loop, so a burst of scroll and insert signals ends in
    // one update.
    _visibleRows.setInterval(0);
    connect(&_visibleRows, &QTimer::timeout, this, &TextSearchView::_updateVisibleRows);
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TextSearchView::_scheduleVisibleRows);
    connect(_model, &QAbstractItemModel::rowsInserted, this, &TextSearchView::_scheduleVisibleRows);
    connect(_model, &QAbstractItemModel::modelReset, this, &TextSearchView::_scheduleVisibleRows);
    connect(_model, &SearchResultListModel::updated, this, &TextSearchView::_refresh);
    // Clicks and keyboard activation both lead to _rowActivated.
    connect(_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { _rowActivated(index.row()); });
    connect(_list, &QListView::activated, this,
            [this](const QModelIndex& index) { _rowActivated(index.row()); });
    // A current match the search itself chose is scrolled to once its row is listed.
    connect(searcher, &PdfTextSearcher::currentMatchChanged, this,
            [this] { _scrollToCurrent = true; });
    connect(_previous, &QToolButton::clicked, this, &TextSearchView::goToPreviousMatch);
    connect(_next, &QToolButton::clicked, this, &TextSearchView::goToNextMatch);
    connect(searcher, &PdfTextSearcher::pageTextChanged, _pageTextStore, &PdfPageTextCache::reload);
    _refresh();
}

// If the new match has no row yet, the scroll call does nothing; the flag set on
// currentMatchChanged then lets _followCurrent catch up later.
void TextSearchView::goToNextMatch() {
    if (_searcher)
        _searcher->goToNextMatch();
    _conditionScrollPosition();
}

void TextSearchView::goToPreviousMatch() {
    if (_searcher)
        _searcher->goToPreviousMatch();
    _conditionScrollPosition();
}

TextSearchView::~TextSearchView() {
    // The model lets go of its page texts while the cache is still there.
    delete _model;
}

void TextSearchView::_refresh() {
    if (!_searcher)
        return;
    const bool running = _searcher->isRunning();
    _progress->setVisible(running);
    _progressSpace->setVisible(!running);
    const int total = _searcher->totalPageCount();
    // A real percentage needs a known page count and at least one searched page; until then the
    // range 0 to 0 makes QProgressBar show a busy animation.
    if (running && total > 0 && _searcher->searchedPageCount() > 0) {
        _progress->setRange(0, total);
        _progress->setValue(_searcher->searchedPageCount());
    } else {
        _progress->setRange(0, 0); // not started yet: indeterminate
    }
    // Zero-based, and negative while no match is current. Index 2 of 39011 matches reads "第 3 / 39
    // 011 处"; with no current match only the total is shown.
    const int current = _searcher->currentMatchIndex();
    const int count = int(_searcher->matches().size());
    // Index 0 is the first match and has nothing before it.
    _previous->setEnabled(current >= 1);
    _next->setEnabled(std::max(current, 0) < count);
    if (count == 0)
        _position->clear();
    else if (current < 0)
        _position->setText(tr("共 %1 处").arg(spacedNumber(count)));
    else
        _position->setText(tr("第 %1 / %2 处").arg(spacedNumber(current + 1), spacedNumber(count)));
    const QList<int>& awaiting = _searcher->pagesAwaitingText();
    const bool searching = !_searcher->searchText().trimmed().isEmpty();
    _awaiting->setVisible(searching && !awaiting.isEmpty());
    if (!awaiting.isEmpty()) {
        // Pages 5, 6, 7 give 7 - 5 + 1 = 3, the size of the list, so they are named as a plain
        // range. Pages 5, 7, 9 span 5 but number 3, so the text says that 3 pages within 5–9 are
        // waiting. This relies on the list being ascending and free of duplicates.
        const int first = awaiting.first(), last = awaiting.last();
        const QString text =
            first == last ? tr("第 %1 页仍在识别中").arg(first)
            : last - first + 1 == awaiting.size()
                ? tr("第 %1–%2 页仍在识别中").arg(first).arg(last)
                : tr("第 %1–%2 页中有 %3 页仍在识别中").arg(first).arg(last).arg(awaiting.size());
        _awaiting->setText(text);
        _awaiting->setAccessibleName(text);
    }
    // The message waits until the search has stopped and no page is awaiting text, since such a
    // page may still hold a match.
    const bool none = !running && count == 0 && searching && awaiting.isEmpty();
    _results->setCurrentWidget(none ? static_cast<QWidget*>(_noMatches) : _list);
    _followCurrent();
}

// An early return leaves _scrollToCurrent set, so the next refresh or visible-row update tries
// again. It is cleared before scrolling, so the user can scroll away afterwards without being
// pulled back.
void TextSearchView::_followCurrent() {
    // Only once the list has a size: before that there is nothing to scroll.
    if (!_scrollToCurrent || !_list->isVisible() || _list->viewport()->height() <= 0 ||
        _model->rowOfMatch(_searcher ? _searcher->currentMatchIndex() : -1) < 0)
        return;
    _scrollToCurrent = false;
    _conditionScrollPosition();
}

void TextSearchView::_rowActivated(int row) {
    const int match =
        _model->data(_model->index(row), SearchResultListModel::MatchIndexRole).toInt();
    // A negative match index marks a row that stands for no match; pressing it does nothing.
    if (match >= 0 && _searcher)
        _searcher->goToMatch(match);
}

// Scrolls by the least amount that brings the current row fully into view. With rows of 40, a view
// of 200 and the bar at 100, row 10 spans 400 to 440 and ends below 300, so the target is 240. Row
// 1 starts at 40, above the view, so the target is 40. Row 4 is already in view and nothing moves.
void TextSearchView::_conditionScrollPosition() {
    const int row = _model->rowOfMatch(_searcher ? _searcher->currentMatchIndex() : -1);
    if (row < 0)
        return;
    constexpr int h = SearchResultListModel::kRowHeight;
    QScrollBar* bar = _list->verticalScrollBar();
    const int top = row * h, bottom = top + h;
    const int viewTop = bar->value(), viewHeight = _list->viewport()->height();
    int target = viewTop;
    if (bottom > viewTop + viewHeight)
        target = bottom - viewHeight;
    else if (top < viewTop)
        target = top;
    if (target == viewTop)
        return;
    // A scroll still under way is cut short and the new one starts from where the bar stands now,
    // so quick steps do not jump.
    _scroll->stop();
    _scroll->setStartValue(viewTop);
    // The bar's range may lag behind rows just added; all rows are one height.
    _scroll->setEndValue(std::clamp(target, 0, std::max(0, _model->rowCount() * h - viewHeight)));
    _scroll->start();
}

bool TextSearchView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _list->viewport() && event->type() == QEvent::Resize)
        _scheduleVisibleRows();
    // The resize is only observed; passing it on lets the viewport handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void TextSearchView::_scheduleVisibleRows() {
    if (!_visibleRows.isActive())
        _visibleRows.start();
}

void TextSearchView::_updateVisibleRows() {
    const int h = SearchResultListModel::kRowHeight;
    const int top = _list->verticalScrollBar()->value();
    // Both ends are inclusive and count partly visible rows: with rows of 40, the bar at 100 and a
    // height of 200, this reports rows 2 to 7.
    _model->setVisibleRows(top / h, (top + _list->viewport()->height()) / h);
    // A resize can be what first gives the list a height, so a pending scroll is retried here.
    _followCurrent();
}
