#include "pdf/pdf_text_searcher.h"

#include "pdf/detail/document_core.h"
#include "utils/work_pool.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

QList<TextRange> findTextMatches(const QString& pageText, const QString& query) {
    QList<TextRange> out;
    const QString needle = query.simplified();
    if (needle.isEmpty())
        return out;
    QString haystack = pageText;
    haystack.replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (qsizetype at = haystack.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
         at = haystack.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
        out.append({int(at), int(at + needle.size())});
    return out;
}

namespace {

QList<PdfTextMatch> matchesIn(const PdfPageText& text, int pageNumber, const QString& query) {
    QList<PdfTextMatch> found;
    for (const TextRange& range : findTextMatches(text.text(), query))
        found.append({pageNumber, range, text.text().mid(range.start, range.end - range.start),
                      text.rangeRects(range)});
    return found;
}

} // namespace

// One search's thread and what it shares with the searcher. The thread is never waited for: a
// stopped search aborts the page it is reading and drops what it finds.
struct PdfTextSearcher::Worker {
    std::mutex mutex;
    PdfTextSearcher* owner = nullptr; // null once stopped
    pdf_detail::Cookie cookie;
    std::atomic<bool> stop{false};

    // Runs `deliver` on the searcher's thread unless the search was stopped.
    template <class F> bool post(F deliver) {
        std::lock_guard lock(mutex);
        if (!owner)
            return false;
        QMetaObject::invokeMethod(owner, std::move(deliver), Qt::QueuedConnection);
        return true;
    }
};

PdfTextSearcher::PdfTextSearcher(std::shared_ptr<PdfDocument> document, QObject* parent)
    : QObject(parent)
    , _document(std::move(document)) {
    _debounce.setSingleShot(true);
    _debounce.setInterval(500);
    connect(&_debounce, &QTimer::timeout, this, &PdfTextSearcher::_run);
}

PdfTextSearcher::~PdfTextSearcher() {
    _stopWorker();
}

void PdfTextSearcher::setDebounceInterval(int milliseconds) {
    _debounce.setInterval(milliseconds);
}

void PdfTextSearcher::startSearch(const QString& text, int fromPage) {
    if (text == _query)
        return;
    _query = text;
    _fromPage = fromPage;
    _debounce.stop();
    if (text.simplified().isEmpty()) {
        _stopWorker();
        _matches.clear();
        _byPage.clear();
        _reread.clear();
        _current = -1;
        _searched = 0;
        _scanning = false;
        ++_searchNumber;
        Q_EMIT changed();
        return;
    }
    _debounce.start();
    Q_EMIT changed();
}

void PdfTextSearcher::stop() {
    _debounce.stop();
    _stopWorker();
    if (_scanning) {
        _scanning = false;
        Q_EMIT changed();
    }
}

QList<int> PdfTextSearcher::matchIndicesOnPage(int pageNumber) const {
    return _byPage.value(pageNumber);
}

bool PdfTextSearcher::isRunning() const {
    return _scanning || _debounce.isActive();
}

int PdfTextSearcher::totalPageCount() const {
    return _document->pageCount();
}

void PdfTextSearcher::goToNextMatch() {
    if (_current + 1 < _matches.size())
        goToMatch(_current + 1);
}

void PdfTextSearcher::goToPreviousMatch() {
    if (_current > 0)
        goToMatch(_current - 1);
}

void PdfTextSearcher::goToMatch(int index) {
    if (index < 0 || index >= _matches.size())
        return;
    _current = index;
    Q_EMIT currentMatchChanged(index);
    Q_EMIT changed();
}

void PdfTextSearcher::_stopWorker() {
    if (!_worker)
        return;
    {
        std::lock_guard lock(_worker->mutex);
        _worker->owner = nullptr;
        _worker->stop = true;
        _worker->cookie.abort();
    }
    _worker.reset();
}

void PdfTextSearcher::_run() {
    _stopWorker();
    ++_searchNumber;
    _matches.clear();
    _byPage.clear();
    _reread.clear();
    _current = -1;
    _searched = 0;
    _scanning = true;
    Q_EMIT changed();

    _worker = std::make_shared<Worker>();
    _worker->owner = this;
    const int generation = _searchNumber;
    const QString query = _query;
    std::shared_ptr<PdfDocument> document = _document;
    std::thread([this, generation, query, document, worker = _worker] {
        pdf_detail::DocumentCore& core = document->core();
        for (int page = 1; page <= document->pageCount() && !worker->stop; ++page) {
            QList<PdfTextMatch> found;
            try {
                pdf_detail::EngineJob job(&core.jobs, worker->cookie.get());
                // A page the reader already extracted is not read again; pages read here do not
                // enter the cache, so a search does not push the visible pages out of it.
                // One page at a time: the view's pages get the document between two.
                std::shared_ptr<const PdfPageText> text = core.cachedText(page);
                if (!text)
                    text = core.readText(page);
                found = matchesIn(*text, page, query);
            } catch (const PdfError& e) {
                // A damaged page has no text to find; the search goes on with the next one.
                if (e.kind() == PdfError::Kind::cancelled)
                    break;
            }
            if (!worker->post(
                    [this, generation, page, found] { _pageDone(generation, page, found); }))
                break;
        }
        // The pass parsed most of the file; none of it is needed again soon.
        if (!worker->stop)
            pdf_detail::dropParsedObjects(*core.lease());
        worker->post([this, generation] { _searchDone(generation); });
    }).detach();
}

void PdfTextSearcher::_pageDone(int generation, int pageNumber, QList<PdfTextMatch> found) {
    if (generation != _searchNumber)
        return;
    // A page read again after its text changed has newer matches than the scan read.
    if (!_reread.contains(pageNumber))
        _setPageMatches(pageNumber, std::move(found));
    const int onPage = int(_byPage.value(pageNumber).size());
    _searched = pageNumber;
    Q_EMIT pageSearched(pageNumber, onPage);
    if (_current < 0 && onPage > 0 && pageNumber >= _fromPage) {
        _current = _byPage.value(pageNumber).first();
        Q_EMIT currentMatchChanged(_current);
    }
    Q_EMIT changed();
}

void PdfTextSearcher::_setPageMatches(int pageNumber, QList<PdfTextMatch> found) {
    std::optional<PdfTextMatch> current;
    if (_current >= 0 && _matches[_current].pageNumber != pageNumber)
        current = _matches[_current];
    auto before = std::partition_point(_matches.begin(), _matches.end(),
                                       [&](const auto& m) { return m.pageNumber < pageNumber; });
    auto after = std::partition_point(before, _matches.end(),
                                      [&](const auto& m) { return m.pageNumber <= pageNumber; });
    const qsizetype at = before - _matches.begin();
    _matches.erase(before, after);
    for (qsizetype i = 0; i < found.size(); ++i)
        _matches.insert(at + i, std::move(found[i]));
    _byPage.clear();
    _current = -1;
    for (int i = 0; i < _matches.size(); ++i) {
        const PdfTextMatch& m = _matches[i];
        _byPage[m.pageNumber].append(i);
        if (current && m.pageNumber == current->pageNumber && m.range == current->range)
            _current = i;
    }
}

void PdfTextSearcher::notePageTextChanged(int pageNumber) {
    Q_EMIT pageTextChanged(pageNumber);
    // A search still waiting for its debounce reads every page when it starts.
    if (_query.simplified().isEmpty() || _debounce.isActive() || _searchNumber == 0)
        return;
    QPointer<PdfTextSearcher> self(this);
    workPool()->start(
        [self, document = _document, generation = _searchNumber, pageNumber, query = _query] {
            QList<PdfTextMatch> found;
            try {
                found = matchesIn(*document->pageText(pageNumber), pageNumber, query);
            } catch (const PdfError&) {
                return; // the document was closed or the page cannot be read: nothing new
            }
            QMetaObject::invokeMethod(
                self.data(),
                [self, generation, pageNumber, found] {
                    if (self)
                        self->_pageRead(generation, pageNumber, found);
                },
                Qt::QueuedConnection);
        });
}

void PdfTextSearcher::_pageRead(int generation, int pageNumber, QList<PdfTextMatch> found) {
    if (generation != _searchNumber)
        return;
    _reread.insert(pageNumber);
    _setPageMatches(pageNumber, std::move(found));
    // A search that had found nothing shows what the page brought.
    if (_current < 0 && !_scanning && _byPage.contains(pageNumber)) {
        _current = _byPage.value(pageNumber).first();
        Q_EMIT currentMatchChanged(_current);
    }
    Q_EMIT changed();
}

void PdfTextSearcher::setPagesAwaitingText(QList<int> pages) {
    std::sort(pages.begin(), pages.end());
    if (pages == _awaiting)
        return;
    _awaiting = std::move(pages);
    Q_EMIT changed();
}

void PdfTextSearcher::_searchDone(int generation) {
    if (generation != _searchNumber)
        return;
    _stopWorker();
    _scanning = false;
    // Nothing at or after the start page: the search wraps to the document's first match.
    if (_current < 0 && !_matches.isEmpty()) {
        _current = 0;
        Q_EMIT currentMatchChanged(0);
    }
    Q_EMIT finished();
    Q_EMIT changed();
}
