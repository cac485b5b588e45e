/*
 * Lists search matches as rows grouped under page headers and holds page texts only for the rows
 * on screen. New matches wait for _frame, then _searchResultUpdated() appends them or, for another
 * search number, starts over; a change of the current match is passed on at once. data() takes the
 * match from the searcher and the line around it from the text cache. Texts are taken and released
 * through setVisibleRows(), so it has to be called as the view scrolls. The cache must outlive the
 * model, whose destructor releases what is still held.
 */
#include "ui/viewer/vm/search_result_list_model.h"

#include "pdf/pdf_text_searcher.h"
#include "ui/viewer/vm/pdf_page_text_cache.h"

namespace {

// Tiles are one line high; the accessible text of a whole-page "line" is cut around the match.
constexpr int kAccessibleContext = 80;

QString oneLine(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

SearchTileText createTextSpanForMatch(const PdfTextMatch& match, const QString* pageText) {
    if (!pageText)
        return {QString(), match.text, QString()};
    const QString& text = *pageText;
    // Clamped in case the range does not fit this text; keeping end at or after start means that
    // no length below is negative.
    const int start = std::clamp(match.range.start, 0, int(text.size()));
    const int end = std::clamp(match.range.end, start, int(text.size()));
    // For a page with the lines "ab" and "cat dog" and the match "dog" at 7 to 10, the break
    // before it is at 2, so the line starts at 3 and the part before is "cat ". A start of 0 is
    // handled apart, because lastIndexOf() takes -1 as the last character.
    const int lineStart = start == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), start - 1)) + 1;
    // Searched from the match's end, so a match that runs over a line break keeps both lines.
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), end);
    if (lineEnd < 0)
        lineEnd = text.size();
    return {text.mid(lineStart, start - lineStart), text.mid(start, end - start),
            text.mid(end, lineEnd - end)};
}

SearchResultListModel::SearchResultListModel(PdfTextSearcher* searcher, PdfPageTextCache* texts,
                                             QObject* parent)
    : QAbstractListModel(parent)
    , _searcher(searcher)
    , _texts(texts) {
    _frame.setSingleShot(true);
    _frame.setInterval(16);
    connect(&_frame, &QTimer::timeout, this, &SearchResultListModel::_searchResultUpdated);
    connect(searcher, &PdfTextSearcher::changed, this, [this] {
        if (!_frame.isActive())
            _frame.start();
    });
    connect(searcher, &PdfTextSearcher::currentMatchChanged, this,
            &SearchResultListModel::_currentMatchChanged);
    // A search that is already there is listed at once.
    _searchResultUpdated();
}

SearchResultListModel::~SearchResultListModel() {
    _releaseAll();
}

int SearchResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_listIndexToMatchIndex.size());
}

int SearchResultListModel::rowOfMatch(int matchIndex) const {
    return _matchIndexToListIndex.value(matchIndex, -1);
}

void SearchResultListModel::_searchResultUpdated() {
    _frame.stop();
    if (!_searcher)
        return;
    const QList<PdfTextMatch>& matches = _searcher->matches();
    // Within one search the matches are taken to grow only at the end, so rows already listed are
    // kept; only a new search number resets the model.
    if (_searcher->searchNumber() != _lastSearchNumber) {
        _lastSearchNumber = _searcher->searchNumber();
        beginResetModel();
        _releaseAll();
        _listIndexToMatchIndex.clear();
        _matchIndexToListIndex.clear();
        _current = _searcher->currentMatchIndex();
        endResetModel();
    }
    const int from = int(_matchIndexToListIndex.size());
    if (from < matches.size()) {
        // A header is stored as the negative page number and a match as its index; pages count
        // from 1, so the two cannot collide. Matches on pages 2, 2 and 5 give the rows -2, 0, 1,
        // -5, 2 and the _matchIndexToListIndex entries 1, 2, 4.
        QList<int> rows;
        for (int i = from; i < matches.size(); ++i) {
            if (i == 0 || matches[i].pageNumber != matches[i - 1].pageNumber)
                rows << -matches[i].pageNumber;
            _matchIndexToListIndex << int(_listIndexToMatchIndex.size() + rows.size());
            rows << i;
        }
        const int first = int(_listIndexToMatchIndex.size());
        beginInsertRows({}, first, first + int(rows.size()) - 1);
        _listIndexToMatchIndex << rows;
        endInsertRows();
    }
    _currentMatchChanged();
    Q_EMIT updated();
}

void SearchResultListModel::_currentMatchChanged() {
    if (!_searcher)
        return;
    const int current = _searcher->currentMatchIndex();
    if (current == _current)
        return;
    // Looked up before _current changes, so that the old row is repainted as well; -1 means there
    // is no such row.
    const int before = rowOfMatch(_current);
    _current = current;
    for (int row : {before, rowOfMatch(current)})
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {CurrentRole});
    Q_EMIT updated();
}

QVariant SearchResultListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _listIndexToMatchIndex.size() || !_searcher)
        return {};
    const int entry = _listIndexToMatchIndex[index.row()];
    if (entry < 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return tr("第 %1 页").arg(-entry);
        case KindRole:
            return header;
        case PageRole:
            return -entry;
        case MatchIndexRole:
            return -1;
        case CurrentRole:
            return false;
        default:
            return {};
        }
    }
    // value() gives a default match when the searcher's list is shorter than the rows, which catch
    // up only when _frame fires.
    const PdfTextMatch& m = _searcher->matches().value(entry);
    switch (role) {
    case KindRole:
        return match;
    case PageRole:
        return m.pageNumber;
    case MatchIndexRole:
        return entry;
    case CurrentRole:
        return entry == _current;
    default:
        break;
    }
    const auto page = _texts->text(m.pageNumber);
    const SearchTileText text = createTextSpanForMatch(m, page ? &page->text() : nullptr);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return oneLine(text.before.right(kAccessibleContext) + text.match +
                       text.after.left(kAccessibleContext))
            .trimmed();
    case BeforeRole:
        return oneLine(text.before);
    case MatchTextRole:
        return oneLine(text.match);
    case AfterRole:
        return oneLine(text.after);
    default:
        return {};
    }
}

void SearchResultListModel::setVisibleRows(int first, int last) {
    // Set before any load, since loadText() may call back at once and the callback reads both
    // bounds.
    _firstVisible = first;
    _lastVisible = last;
    QSet<int> pages;
    if (_searcher)
        for (int row = std::max(0, first); row <= last && row < _listIndexToMatchIndex.size();
             ++row)
            if (const int entry = _listIndexToMatchIndex[row]; entry >= 0)
                pages.insert(_searcher->matches().value(entry).pageNumber);
    // Each page is held once, however many of its rows show. Going from pages 3 and 4 to pages 4
    // and 5 releases 3 and loads 5, while 4 stays held throughout.
    for (int page : _heldPages - pages)
        _texts->releaseText(page);
    for (int page : pages - _heldPages)
        _texts->loadText(page, this, [this, page](const auto&) {
            // Repaint the tiles of that page that are still on screen.
            for (int row = std::max(0, _firstVisible);
                 row <= _lastVisible && row < _listIndexToMatchIndex.size(); ++row)
                if (data(index(row), PageRole).toInt() == page)
                    Q_EMIT dataChanged(index(row), index(row));
        });
    _heldPages = pages;
}

void SearchResultListModel::_releaseAll() {
    for (int page : std::as_const(_heldPages))
        _texts->releaseText(page);
    _heldPages.clear();
}
