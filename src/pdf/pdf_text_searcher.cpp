#include "pdf/pdf_text_searcher.h"

#include "pdf/detail/document_core.h"

#include <atomic>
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

struct PdfTextSearcher::Worker {
    std::atomic<bool> stop{false};
    std::thread thread;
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

void PdfTextSearcher::startSearch(const QString& text) {
    if (text == _query)
        return;
    _query = text;
    _debounce.stop();
    if (text.simplified().isEmpty()) {
        _stopWorker();
        _matches.clear();
        _byPage.clear();
        _current = -1;
        _searched = 0;
        _scanning = false;
        ++_searchNumber;
        emit changed();
        return;
    }
    _debounce.start();
    emit changed();
}

void PdfTextSearcher::stop() {
    _debounce.stop();
    _stopWorker();
    if (_scanning) {
        _scanning = false;
        emit changed();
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
    emit currentMatchChanged(index);
    emit changed();
}

void PdfTextSearcher::_stopWorker() {
    if (!_worker)
        return;
    _worker->stop = true;
    if (_worker->thread.joinable())
        _worker->thread.join();
    _worker.reset();
}

void PdfTextSearcher::_run() {
    _stopWorker();
    ++_searchNumber;
    _matches.clear();
    _byPage.clear();
    _current = -1;
    _searched = 0;
    _scanning = true;
    emit changed();

    _worker = std::make_unique<Worker>();
    const int generation = _searchNumber;
    const QString query = _query;
    std::shared_ptr<PdfDocument> document = _document;
    std::atomic<bool>* stop = &_worker->stop;
    _worker->thread = std::thread([this, generation, query, document, stop] {
        pdf_detail::DocumentCore& core = document->core();
        std::optional<pdf_detail::DocumentCore::Lease> slot;
        for (int page = 1; page <= document->pageCount() && !*stop; ++page) {
            QList<PdfTextMatch> found;
            try {
                // A page the reader already extracted is not read again; pages read here do not
                // enter the cache, so a search does not push the visible pages out of it.
                std::shared_ptr<const PdfPageText> text = core.cachedText(page);
                if (!text) {
                    if (!slot)
                        slot.emplace(core.lease());
                    pdf_detail::Slot& own = **slot;
                    text = pdf_detail::extractText(own, core.setup(page, &own), page - 1);
                }
                for (const TextRange& range : findTextMatches(text->text(), query))
                    found.append({page, range,
                                  text->text().mid(range.start, range.end - range.start),
                                  text->rangeRects(range)});
            } catch (const PdfError&) {
                // A damaged page has no text to find; the search goes on with the next one.
            }
            QMetaObject::invokeMethod(
                this, [this, generation, page, found] { _pageDone(generation, page, found); },
                Qt::QueuedConnection);
        }
        slot.reset();
        if (!*stop)
            QMetaObject::invokeMethod(
                this, [this, generation] { _searchDone(generation); }, Qt::QueuedConnection);
    });
}

void PdfTextSearcher::_pageDone(int generation, int pageNumber, QList<PdfTextMatch> found) {
    if (generation != _searchNumber)
        return;
    const bool first = _current < 0 && !found.isEmpty();
    for (PdfTextMatch& match : found) {
        _byPage[pageNumber].append(int(_matches.size()));
        _matches.append(std::move(match));
    }
    _searched = pageNumber;
    emit pageSearched(pageNumber, int(found.size()));
    if (first) {
        _current = 0;
        emit currentMatchChanged(0);
    }
    emit changed();
}

void PdfTextSearcher::_searchDone(int generation) {
    if (generation != _searchNumber)
        return;
    _stopWorker();
    _scanning = false;
    emit finished();
    emit changed();
}
