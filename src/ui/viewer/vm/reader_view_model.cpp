/*
 * Holds one tab's reading state, applies commands to it and emits changed() for listeners to
 * refresh from. Page and zoom steps go through _controller, while setCurrentPage() writes the page
 * into currentBook. The searcher is made only once the controller has a document, and
 * _searchNotify gathers its frequent reports into single changed() signals. dispose() ends the
 * search; it may be called early, and the destructor calls it in any case.
 */
#include "ui/viewer/vm/reader_view_model.h"

#include "pdf/pdf_text_searcher.h"
#include "utils/logger.h"

#include <QFileInfo>
#include <QTextStream>

ReaderViewModel::ReaderViewModel(BookPtr book, QObject* parent)
    : QObject(parent)
    , currentBook(std::move(book))
    , _controller(new PdfViewController(this))
    , _secondController(new PdfViewController(this)) {
    currentBook->lastReadTime = DateTime::now();
    _searchNotify.setSingleShot(true);
    _searchNotify.setInterval(16);
    connect(&_searchNotify, &QTimer::timeout, this, &ReaderViewModel::changed);
}

ReaderViewModel::~ReaderViewModel() {
    dispose();
}

PdfTextSearcher* ReaderViewModel::textSearcher() {
    if (!_textSearcher && _controller->isReady()) {
        _textSearcher = new PdfTextSearcher(_controller->document(), this);
        connect(_textSearcher, &PdfTextSearcher::changed, this, [this] {
            // A running timer is left alone: restarting it on each report would put changed() off
            // for as long as reports keep coming within 16 ms of each other.
            if (!_searchNotify.isActive())
                _searchNotify.start();
        });
    }
    return _textSearcher;
}

void ReaderViewModel::setDoublePageMode(bool on) {
    if (on == _isDoublePageMode)
        return;
    _isDoublePageMode = on;
    Q_EMIT changed();
}

void ReaderViewModel::setSinglePageMode(bool on) {
    if (on == _isSinglePageMode)
        return;
    _isSinglePageMode = on;
    Q_EMIT changed();
}

void ReaderViewModel::setCurrentPage(int page) {
    if (page != currentBook->lastReadPage) {
        currentBook->lastReadPage = page;
        currentBook->lastReadTime = DateTime::now();
        Q_EMIT readingPositionChanged();
    }
    // Sent for an unchanged page too; only readingPositionChanged() depends on a new one.
    Q_EMIT changed();
}

void ReaderViewModel::zoomUp() {
    _controller->zoomUp();
    Q_EMIT changed();
}

void ReaderViewModel::zoomDown() {
    _controller->zoomDown();
    Q_EMIT changed();
}

void ReaderViewModel::_goToPageBy(int step) {
    if (!_controller->isReady())
        return;
    // Steps count from the page the view reports; the stored lastReadPage serves only while it
    // reports none.
    if (const auto page = _controller->currentPageNumber())
        currentBook->lastReadPage = *page;
    if (!_isDoublePageMode) {
        _controller->goToPage(currentBook->lastReadPage + step);
        Q_EMIT changed();
        return;
    }
    // Two pages per row move by rows: a row that fits in the view does not scroll when its right
    // page is asked for, so the current page would fall back to the left one and never advance.
    const int rows = (_controller->document()->pageCount() + 1) / 2;
    // With 5 pages there are 3 rows. From page 4, in row (4 - 1) / 2 = 1, a step forward gives row
    // 2 and so page 5; one more gives row 3, which is out of range, and nothing scrolls.
    const int row = (std::max(currentBook->lastReadPage, 1) - 1) / 2 + step;
    if (row >= 0 && row < rows)
        _controller->goToPage(2 * row + 1);
    Q_EMIT changed();
}

void ReaderViewModel::goToNextPage() {
    _goToPageBy(1);
}
void ReaderViewModel::goToPreviousPage() {
    _goToPageBy(-1);
}

void ReaderViewModel::toggleSearch(const QString& text) {
    _isSearchActive = !text.isEmpty();
    // An empty text ends the search too, so that its marks leave the pages.
    _performSearch(text);
    Q_EMIT changed();
}

void ReaderViewModel::_performSearch(const QString& text) {
    PdfTextSearcher* searcher = textSearcher();
    if (!searcher)
        return;
    const std::optional<int> shown = _controller->currentPageNumber();
    searcher->startSearch(text, shown ? *shown : currentBook->lastReadPage);
}

void ReaderViewModel::toggleSplitViewMode() {
    _isSplitViewMode = !_isSplitViewMode;
    Q_EMIT changed();
}

void ReaderViewModel::setSecondDocument(const QString& path) {
    _secondDocumentPath = path;
    Q_EMIT changed();
}

std::optional<QString> ReaderViewModel::getSecondDocumentName() const {
    if (!_secondDocumentPath)
        return std::nullopt;
    // The part after the last slash: "/a/notes.md" gives "notes.md", and a path without a slash is
    // returned whole.
    return _secondDocumentPath->section('/', -1);
}

SecondDocumentType ReaderViewModel::getSecondDocumentType() const {
    if (!_secondDocumentPath)
        return SecondDocumentType::none;
    // Lower-cased first so that "Plan.PDF" counts as a pdf; only the name is looked at, not the
    // file's content.
    const QString lower = _secondDocumentPath->toLower();
    if (lower.endsWith(QStringLiteral(".pdf")))
        return SecondDocumentType::pdf;
    if (lower.endsWith(QStringLiteral(".md")))
        return SecondDocumentType::markdown;
    return SecondDocumentType::unsupported;
}

void ReaderViewModel::dispose() {
    if (_disposed)
        return;
    _disposed = true;
    logger().info(QStringLiteral("ReaderViewModel dispose: ") + currentBook->name);
    if (_textSearcher) {
        // Cut off before stop(), so that a changed() sent while stopping cannot start the timer
        // again. The searcher itself is a child of this object and is deleted with it.
        disconnect(_textSearcher, nullptr, this, nullptr);
        _searchNotify.stop();
        _textSearcher->stop();
    }
    QTextStream(stdout) << QStringLiteral("ReaderViewModel 所有资源已释放") << Qt::endl;
}
