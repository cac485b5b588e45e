/*
 * Keeps one entry per held page and fills it from a worker in the pool. loadText() counts a holder
 * and either answers at once or queues the callback. _startLoad() gives each load its own number,
 * and _loaded() accepts a result only if the entry still carries that number. Each loadText() has
 * to be matched by one releaseText(), or the entry stays.
 */
#include "ui/viewer/vm/pdf_page_text_cache.h"
#include "utils/work_pool.h"

#include <QFutureWatcher>
#include <QtConcurrent>

PdfPageTextCache::PdfPageTextCache(std::shared_ptr<PdfDocument> document, QObject* parent)
    : QObject(parent)
    , _document(std::move(document)) {}

void PdfPageTextCache::loadText(int pageNumber, const QObject* context, Ready ready) {
    _PdfPageTextRefCount& entry = _entries[pageNumber];
    ++entry.holders;
    if (entry.loaded) {
        ready(entry.text);
        return;
    }
    entry.waiting.append({context, std::move(ready)});
    if (entry.load != 0)
        return; // a load for this page is under way: it serves this holder too
    _startLoad(pageNumber, entry);
}

void PdfPageTextCache::reload(int pageNumber) {
    auto it = _entries.find(pageNumber);
    if (it == _entries.end())
        return;
    // Callbacks still queued stay in waiting and are served by the new load; holders already
    // served are not called again.
    it->loaded = false;
    it->text.reset();
    _startLoad(pageNumber, *it);
}

void PdfPageTextCache::_startLoad(int pageNumber, _PdfPageTextRefCount& entry) {
    entry.load = ++_nextLoad;
    ++_loadsStarted;
    // If load 1 is overtaken by a reload that starts load 2, the entry holds 2 and the result of
    // load 1 is dropped when it arrives.
    const quint64 load = entry.load;
    auto* watcher = new QFutureWatcher<std::shared_ptr<const PdfPageText>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, pageNumber, load] {
        _loaded(pageNumber, load, watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(
        workPool(), [document = _document, pageNumber]() -> std::shared_ptr<const PdfPageText> {
            try {
                return document->pageText(pageNumber);
            } catch (const PdfError&) {
                return nullptr; // a damaged page: the tiles keep the matched text alone
            }
        }));
}

void PdfPageTextCache::_loaded(int pageNumber, quint64 load,
                               std::shared_ptr<const PdfPageText> text) {
    auto it = _entries.find(pageNumber);
    // Every holder let go while the page was loading (and perhaps asked again since, with a
    // load of its own): this result belongs to nobody.
    if (it == _entries.end() || it->load != load)
        return;
    it->text = std::move(text);
    it->loaded = true;
    // The queue and the text are taken out of the entry first, because a callback may call
    // loadText() or releaseText() and so change _entries, which can invalidate the iterator.
    const QList<Waiter> waiting = std::exchange(it->waiting, {});
    const std::shared_ptr<const PdfPageText> shared = it->text;
    for (const Waiter& waiter : waiting)
        if (waiter.context)
            waiter.ready(shared);
}

void PdfPageTextCache::releaseText(int pageNumber) {
    auto it = _entries.find(pageNumber);
    if (it == _entries.end())
        return;
    if (--it->holders <= 0)
        _entries.erase(it);
}

std::shared_ptr<const PdfPageText> PdfPageTextCache::text(int pageNumber) const {
    auto it = _entries.constFind(pageNumber);
    return it == _entries.constEnd() ? nullptr : it->text;
}

int PdfPageTextCache::holderCount(int pageNumber) const {
    // A page that is not held gives a default entry, thus 0.
    return _entries.value(pageNumber).holders;
}
