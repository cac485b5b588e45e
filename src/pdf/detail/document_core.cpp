/*
 * Keeps what has been read from one open document and shares it between threads: page setups,
 * display lists, page texts and the set of hidden annotations. Reading the file needs a Lease,
 * which gives turns in order of arrival; results already kept are returned without one. A thread
 * must not take a second lease, nor wait for a display list while holding one, since building the
 * list needs a lease too. Display lists are reference counted, and a returned list is the caller's
 * to drop.
 */
#include "pdf/detail/document_core.h"

#include "utils/native_path.h"

#include <optional>

namespace pdf_detail {

DisplayListCache::DisplayListCache(int capacity)
    : _capacity(capacity) {}

DisplayListCache::~DisplayListCache() {
    if (_lru.empty())
        return;
    // Dropping a list takes a context; none is made when nothing is kept, as after ~DocumentCore
    // has cleared the cache.
    fz_context* ctx = newContext();
    clear(ctx);
    fz_drop_context(ctx);
}

// One thread builds a page while others asking for it wait and then search again. A waiter that
// still finds nothing, because the build failed or its list was not kept, builds the page itself.
fz_display_list* DisplayListCache::obtain(fz_context* ctx, int pageIndex,
                                          const std::function<fz_display_list*()>& build) {
    {
        std::unique_lock lock(_mutex);
        for (;;) {
            for (auto it = _lru.begin(); it != _lru.end(); ++it) {
                if (it->first == pageIndex) {
                    _lru.splice(_lru.begin(), _lru, it);
                    return fz_keep_display_list(ctx, it->second);
                }
            }
            if (!_building.count(pageIndex))
                break;
            _built.wait(lock);
        }
        _building.insert(pageIndex);
    }
    // Read before build() runs, so that a clear during the build shows: with 4 here and 5
    // afterwards, the list goes to the caller but not into the cache.
    quint64 clears = 0;
    {
        std::lock_guard lock(_mutex);
        clears = _clears;
    }
    fz_display_list* list = nullptr;
    try {
        list = build();
    } catch (...) {
        // Without this the page would stay marked as being built and its waiters would never go
        // on.
        std::lock_guard lock(_mutex);
        _building.erase(pageIndex);
        _built.notify_all();
        throw;
    }
    std::lock_guard lock(_mutex);
    _building.erase(pageIndex);
    // A list built while the cache was cleared may show what the clear was for.
    if (list && clears == _clears)
        _put(ctx, pageIndex, list);
    _built.notify_all();
    return list;
}

// Waits out a running build but starts none, and leaves the order of use as it is.
fz_display_list* DisplayListCache::find(fz_context* ctx, int pageIndex) {
    std::unique_lock lock(_mutex);
    _built.wait(lock, [&] { return !_building.count(pageIndex); });
    for (const auto& [index, list] : _lru)
        if (index == pageIndex)
            return fz_keep_display_list(ctx, list);
    return nullptr;
}

// Expects _mutex to be held. The cache takes its own reference beside the caller's, so evicting a
// list does not free it under a thread still drawing it.
void DisplayListCache::_put(fz_context* ctx, int pageIndex, fz_display_list* list) {
    _lru.emplace_front(pageIndex, fz_keep_display_list(ctx, list));
    while (int(_lru.size()) > _capacity) {
        fz_drop_display_list(ctx, _lru.back().second);
        _lru.pop_back();
    }
}

void DisplayListCache::clear(fz_context* ctx) {
    std::lock_guard lock(_mutex);
    for (auto& entry : _lru)
        fz_drop_display_list(ctx, entry.second);
    _lru.clear();
    // Counted even when the cache was empty, for the sake of builds under way.
    ++_clears;
}

DocumentCore::DocumentCore(QString path_, PageCount pageCount, std::unique_ptr<Slot> slot)
    : path(std::move(path_))
    , _pageCount(pageCount.pages)
    , _treeCountTrue(pageCount.treeCountTrue)
    , _setups(std::max(_pageCount, 0))
    , _known(new std::atomic<bool>[std::max(_pageCount, 0)])
    , _slot(std::move(slot)) {
    for (int i = 0; i < _pageCount; ++i)
        _known[i] = false;
    const NativePath::Info info = NativePath::info(path);
    _fileSize = info.size;
    _fileModified = info.modified;
}

bool DocumentCore::fileChanged() const {
    const NativePath::Info info = NativePath::info(path);
    return !info.isFile || info.size != _fileSize || info.modified != _fileModified;
}

DocumentCore::~DocumentCore() {
    // Display lists first: they may hold resources of the copy they were built from.
    fz_context* ctx = newContext();
    lists.clear(ctx);
    // The shared store holds this document's fonts and images; the next one starts afresh.
    _slot.reset();
    fz_empty_store(ctx);
    fz_drop_context(ctx);
}

void DocumentCore::_checkPage(int pageNumber) const {
    if (pageNumber < 1 || pageNumber > _pageCount)
        throw PdfError(
            PdfError::Kind::pageOutOfRange,
            PdfError::tr("页码超出范围：%1（共 %2 页）").arg(pageNumber).arg(_pageCount));
}

// A setup is written once, under _setupMutex, and published by its flag: the release store pairs
// with the acquire load, so a reader that sees true needs no lock. A caller holding a lease has to
// pass its slot, or the lease taken here would wait behind the caller's own turn for ever.
const PageSetup& DocumentCore::setup(int pageNumber, Slot* slot) {
    _checkPage(pageNumber);
    const int index = pageNumber - 1;
    if (_known[index].load(std::memory_order_acquire))
        return _setups[index];
    std::optional<Lease> own;
    if (!slot) {
        own.emplace(lease());
        slot = &**own;
    }
    std::lock_guard lock(_setupMutex);
    // Another thread may have loaded the page during the wait; under the mutex a relaxed load is
    // enough.
    if (!_known[index].load(std::memory_order_relaxed)) {
        _setups[index] = loadPageSetup(*slot, index);
        _known[index].store(true, std::memory_order_release);
    }
    return _setups[index];
}

fz_display_list* DocumentCore::displayList(fz_context* ctx, int pageIndex, fz_cookie* cookie) {
    return lists.obtain(ctx, pageIndex, [&] {
        // Read after obtain() has noted the clear count, so a change of the set from here on also
        // changes that count.
        const QSet<QString> hidden = hiddenAnnotations();
        Lease slot = lease();
        return buildDisplayList(*slot, pageIndex, cookie, hidden);
    });
}

QSet<QString> DocumentCore::hiddenAnnotations() const {
    std::lock_guard lock(_hiddenMutex);
    return _hidden;
}

void DocumentCore::setHiddenAnnotations(QSet<QString> keys) {
    keys.remove(QString());
    {
        std::lock_guard lock(_hiddenMutex);
        if (keys == _hidden)
            return;
        // Stored before the lists are cleared: a build that read the old set meets the clear and
        // is not kept, and a later one reads the new set.
        _hidden = std::move(keys);
    }
    ThreadContext ctx;
    lists.clear(ctx);
}

QImage DocumentCore::rasteriseFromList(fz_context* ctx, int pageNumber, const RenderTarget& target,
                                       fz_cookie* cookie) {
    const PageSetup& page = setup(pageNumber);
    fz_display_list* list = displayList(ctx, pageNumber - 1, cookie);
    if (!list)
        return QImage();
    QImage image;
    try {
        image = rasterise(ctx, list, page, target, cookie);
    } catch (...) {
        fz_drop_display_list(ctx, list);
        throw;
    }
    fz_drop_display_list(ctx, list);
    return image;
}

void DocumentCore::keepDisplayList(fz_context* ctx, int pageIndex, fz_cookie* cookie) {
    // Gives back the caller's reference; the cache's own keeps the list.
    fz_drop_display_list(ctx, displayList(ctx, pageIndex, cookie));
}

const PageSetup* DocumentCore::knownSetup(int pageNumber) const {
    _checkPage(pageNumber);
    const int index = pageNumber - 1;
    return _known[index].load(std::memory_order_acquire) ? &_setups[index] : nullptr;
}

void DocumentCore::loadAllSetups() {
    if (_allKnown.load(std::memory_order_acquire))
        return;
    Lease slot = lease();
    // Lease first, then the mutex, as in setup(); in the opposite order the two could block each
    // other.
    std::lock_guard lock(_setupMutex);
    if (_allKnown.load(std::memory_order_relaxed))
        return;
    // MuPDF's page map is sized by /Count; when that lied, pages are looked up one by one.
    if (_treeCountTrue)
        loadPageTree(*slot);
    for (int index = 0; index < _pageCount; ++index) {
        if (!_known[index].load(std::memory_order_relaxed)) {
            _setups[index] = loadPageSetup(*slot, index);
            _known[index].store(true, std::memory_order_release);
        }
    }
    dropParsedObjects(*slot);
    _allKnown.store(true, std::memory_order_release);
}

DocumentCore::Lease::Lease(DocumentCore& core)
    : _core(&core) {
    // With ticket 5 being served and 6 and 7 waiting, the end of 5 lets 6 go on, whichever thread
    // wakes first.
    std::unique_lock lock(core._slotMutex);
    const quint64 ticket = core._nextTicket++;
    core._slotFree.wait(lock, [&] { return core._serving == ticket; });
}

DocumentCore::Lease::~Lease() {
    if (!_core)
        return;
    {
        std::lock_guard lock(_core->_slotMutex);
        ++_core->_serving;
    }
    // Wakes all waiters, because waking one could pick a thread whose ticket is not next.
    _core->_slotFree.notify_all();
}

std::shared_ptr<const PdfPageText> DocumentCore::cachedText(int pageNumber) {
    _checkPage(pageNumber);
    // Recognised text goes before the file's. The result is null when neither is kept; nothing is
    // read.
    std::lock_guard lock(_textMutex);
    if (auto it = _recognised.constFind(pageNumber); it != _recognised.constEnd())
        return *it;
    return _texts.value(pageNumber);
}

void DocumentCore::setRecognisedText(int pageNumber, std::shared_ptr<const PdfPageText> text) {
    _checkPage(pageNumber);
    std::lock_guard lock(_textMutex);
    _recognised.insert(pageNumber, std::move(text));
    // The file's text and its place in the order go together, or a later eviction would count a
    // page that is no longer kept.
    _texts.remove(pageNumber);
    _textOrder.removeOne(pageNumber);
}

bool DocumentCore::hasRecognisedText(int pageNumber) {
    _checkPage(pageNumber);
    std::lock_guard lock(_textMutex);
    return _recognised.contains(pageNumber);
}

std::shared_ptr<const PdfPageText> DocumentCore::text(int pageNumber) {
    _checkPage(pageNumber);
    {
        std::lock_guard lock(_textMutex);
        if (auto it = _recognised.constFind(pageNumber); it != _recognised.constEnd())
            return *it;
        if (auto it = _texts.constFind(pageNumber); it != _texts.constEnd()) {
            _textOrder.removeOne(pageNumber);
            _textOrder.append(pageNumber);
            return *it;
        }
    }
    // Read without _textMutex, which readText takes itself. Two threads may read the same page;
    // the first to store its text wins.
    std::shared_ptr<const PdfPageText> text = readText(pageNumber);
    std::lock_guard lock(_textMutex);
    // Recognised text that came in while the file's was read replaces it.
    if (auto it = _recognised.constFind(pageNumber); it != _recognised.constEnd())
        return *it;
    if (!_texts.contains(pageNumber)) {
        _texts.insert(pageNumber, text);
        _textOrder.append(pageNumber);
        // The front is the page unused for longest, as a hit in text() moves its page to the end.
        // Recognised texts are not in this order and are not evicted.
        while (_textOrder.size() > textCacheSize)
            _texts.remove(_textOrder.takeFirst());
    }
    return _texts.value(pageNumber);
}

std::shared_ptr<const PdfPageText> DocumentCore::readText(int pageNumber) {
    {
        std::lock_guard lock(_textMutex);
        if (auto it = _recognised.constFind(pageNumber); it != _recognised.constEnd())
            return *it;
    }
    // A kept list belongs to a page whose setup was read to render it.
    if (const PageSetup* page = knownSetup(pageNumber)) {
        ThreadContext ctx;
        // Comes before the lease: find() may wait for a build, and that build needs its own turn
        // on the file.
        if (fz_display_list* list = lists.find(ctx, pageNumber - 1)) {
            std::shared_ptr<const PdfPageText> text;
            try {
                text = extractText(ctx, list, *page);
            } catch (...) {
                fz_drop_display_list(ctx, list);
                throw;
            }
            fz_drop_display_list(ctx, list);
            return text;
        }
    }
    Lease slot = lease();
    // Passes the slot on, so that setup() does not queue for a second turn.
    return extractText(*slot, setup(pageNumber, &*slot));
}

} // namespace pdf_detail
