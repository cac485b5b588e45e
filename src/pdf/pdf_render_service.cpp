#include "pdf/pdf_render_service.h"

#include "pdf/detail/document_core.h"
#include "pdf/detail/mupdf_engine.h"
#include "pdf/detail/page_memory.h"
#include "utils/work_pool.h"

#include <QHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using pdf_detail::DocumentCore;

namespace {

// How long the workers stay without a page before the memory kept for the next one goes back.
constexpr int kIdleMs = 1000;

struct Job {
    quint64 id = 0;
    quint64 order = 0;
    PdfRenderRequest request;
    pdf_detail::Cookie cookie;
};

// What identifies an image in the cache: page, pixels per page unit (to 1/10000), tile and
// colours.
struct CacheKey {
    int page = 0;
    qint64 pixelScale = 0;
    QRect tile;
    PdfPageColours colours;
    friend bool operator==(const CacheKey&, const CacheKey&) = default;
};

size_t qHash(const CacheKey& key, size_t seed = 0) {
    // The colours are left out: the cache holds one set at a time.
    return qHashMulti(seed, key.page, key.pixelScale, key.tile.x(), key.tile.y(), key.tile.width(),
                      key.tile.height());
}

CacheKey keyOf(const PdfRenderRequest& r) {
    return {r.pageNumber, qint64(std::llround(r.scale * r.devicePixelRatio * 10000.0)), r.tile,
            r.colours};
}

// What a view can need soon, as cache keys of the current colours (the colours left default).
struct Spot {
    int page = 0;
    qint64 pixelScale = 0;
    QRect tile;
    friend bool operator==(const Spot&, const Spot&) = default;
};

size_t qHash(const Spot& spot, size_t seed = 0) {
    return qHashMulti(seed, spot.page, spot.pixelScale, spot.tile.x(), spot.tile.y(),
                      spot.tile.width(), spot.tile.height());
}

Spot spotOf(const CacheKey& key) {
    return {key.page, key.pixelScale, key.tile};
}

// Each spot a tag wants, with how soon (0: first).
using Wants = QHash<Spot, int>;

// Images by key. UI thread only.
//
// A tag that says what it can need soon (keep()) has only that kept of its images: what it
// wants, the other tiles of a page it wants at the same scale, and one earlier whole image of a
// page it wants until the page's wanted images are all in (the stand-in shown meanwhile). Images
// of other tags stay while the budget allows. Over the budget, what nobody wants goes first (the
// least recently used first), then what is wanted latest: the budget is a ceiling, not a target.
class ImageCache {
public:
    explicit ImageCache(qint64 budget)
        : _budget(budget) {}

    QImage find(const CacheKey& key) {
        auto it = _index.find(key);
        if (it == _index.end())
            return QImage();
        _order.splice(_order.begin(), _order, *it);
        return (*it)->image;
    }

    QImage findConst(const CacheKey& key) const {
        auto it = _index.constFind(key);
        return it == _index.constEnd() ? QImage() : (*it)->image;
    }

    void insert(const CacheKey& key, quint64 tag, const QImage& image) {
        if (image.sizeInBytes() > _budget)
            return;
        remove(key);
        _order.push_front({key, tag, image});
        _index.insert(key, _order.begin());
        _bytes += image.sizeInBytes();
        _trim();
    }

    // What `tag` can need soon; an empty list: nothing more (the tag is forgotten).
    void keep(quint64 tag, Wants spots) {
        if (!spots.isEmpty()) {
            _wanted.insert(tag, std::move(spots));
        } else if (_wanted.remove(tag)) {
            _dropUnwanted(tag);
        }
        _trim();
    }

    void setBudget(qint64 budget) {
        _budget = budget;
        _trim();
    }
    qint64 budget() const { return _budget; }

    void remove(const CacheKey& key) {
        auto it = _index.find(key);
        if (it == _index.end())
            return;
        _bytes -= (*it)->image.sizeInBytes();
        _order.erase(*it);
        _index.erase(it);
    }

    QImage bestWholePage(int page) const {
        QImage best;
        for (const Entry& entry : _order)
            if (entry.key.page == page && entry.key.tile.isNull() &&
                entry.image.width() > best.width())
                best = entry.image;
        return best;
    }

    // Keeps only the images drawn in `colours`.
    void keepColours(const PdfPageColours& colours) {
        for (auto it = _order.begin(); it != _order.end();) {
            const auto next = std::next(it);
            if (!(it->key.colours == colours))
                remove(it->key);
            it = next;
        }
    }

    qint64 bytes() const { return _bytes; }
    void clear() {
        _order.clear();
        _index.clear();
        _bytes = 0;
    }

private:
    struct Entry {
        CacheKey key;
        quint64 tag = 0; // who asked for it first
        QImage image;
    };

    // How soon the spot may be needed (0 soonest), or -1 when nobody wants it.
    int _rank(const Spot& spot) const {
        int best = -1;
        for (const Wants& spots : _wanted)
            if (const auto it = spots.constFind(spot); it != spots.constEnd())
                best = best < 0 ? *it : std::min(best, *it);
        return best;
    }

    // Drops the images of `tag` (of every tag that says what it wants, when `tag` is 0) that no
    // tag can need soon.
    void _dropUnwanted(quint64 tag) {
        // Pages wanted, at which scales, and those still waiting for a wanted image.
        QSet<std::pair<int, qint64>> pageScales;
        QSet<int> waiting;
        for (const Wants& spots : std::as_const(_wanted)) {
            for (auto spot = spots.keyBegin(); spot != spots.keyEnd(); ++spot) {
                pageScales.insert({spot->page, spot->pixelScale});
                if (!_has(*spot))
                    waiting.insert(spot->page);
            }
        }
        // The largest earlier whole image of each waiting page stays as its stand-in.
        QHash<int, const Entry*> standIns;
        for (const Entry& entry : _order) {
            if (!entry.key.tile.isNull() || !waiting.contains(entry.key.page))
                continue;
            const Entry*& best = standIns[entry.key.page];
            if (!best || entry.image.width() > best->image.width())
                best = &entry;
        }
        for (auto it = _order.begin(); it != _order.end();) {
            const auto next = std::next(it);
            const bool ours = tag ? it->tag == tag : _wanted.contains(it->tag);
            // A page wanted at this scale keeps all of its tiles there, for a scroll back.
            if (ours && !pageScales.contains({it->key.page, it->key.pixelScale}) &&
                standIns.value(it->key.page) != &*it)
                remove(it->key);
            it = next;
        }
    }

    bool _has(const Spot& spot) const {
        for (const Entry& entry : _order)
            if (spotOf(entry.key) == spot)
                return true;
        return false;
    }

    void _trim() {
        if (!_wanted.isEmpty())
            _dropUnwanted(0);
        // What nobody wants goes first, least recently used first; then what is wanted latest.
        while (_bytes > _budget && !_order.empty()) {
            const Entry* drop = nullptr;
            int dropRank = 0;
            for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
                const int rank = _rank(spotOf(it->key));
                const int order = rank < 0 ? std::numeric_limits<int>::max() : rank;
                if (!drop || order > dropRank) {
                    drop = &*it;
                    dropRank = order;
                }
            }
            remove(CacheKey(drop->key));
        }
    }

    std::list<Entry> _order; // most recent first
    QHash<CacheKey, std::list<Entry>::iterator> _index;
    QHash<quint64, Wants> _wanted; // by tag
    qint64 _bytes = 0;
    qint64 _budget;
};

} // namespace

// Shared by the service and its workers: a worker still inside a page when the service goes away
// keeps it alive until MuPDF lets go, and then ends without a word.
struct PdfRenderService::Private {
    std::shared_ptr<PdfDocument> document;
    Options options;
    ImageCache cache;
    quint64 nextId = 0;
    QHash<quint64, PdfRenderRequest> live; // UI thread: requests whose result is still owed

    // Shared with the workers.
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::shared_ptr<Job>> queue;
    std::vector<std::shared_ptr<Job>> running;
    bool stopping = false;
    PdfRenderService* owner = nullptr; // null once the service is gone; guarded by `mutex`
    int workers = 0;

    Private(std::shared_ptr<PdfDocument> doc, Options opts)
        : document(std::move(doc))
        , options(opts)
        , cache(opts.cacheBytes) {}

    // Removes a queued job or aborts a running one. Caller holds `mutex`.
    void dropJob(quint64 id) {
        auto queued = std::find_if(queue.begin(), queue.end(),
                                   [id](const auto& job) { return job->id == id; });
        if (queued != queue.end()) {
            queue.erase(queued);
            return;
        }
        for (const auto& job : running)
            if (job->id == id)
                job->cookie.abort();
    }

    // The job to start next, or the end of the queue when none may start now. Caller holds
    // `mutex`.
    std::vector<std::shared_ptr<Job>>::iterator startable() {
        auto best = std::min_element(queue.begin(), queue.end(), [](const auto& a, const auto& b) {
            return std::pair(int(a->request.priority), a->order) <
                   std::pair(int(b->request.priority), b->order);
        });
        if (best == queue.end() || (*best)->request.priority == PdfRenderPriority::visible)
            return best;
        // Work ahead waits while a page in view is drawn: in parallel it would slow that page
        // down (the cores, MuPDF's locks) for a page nobody looks at yet.
        const bool drawingVisible = std::any_of(running.begin(), running.end(), [](const auto& j) {
            return j->request.priority == PdfRenderPriority::visible;
        });
        return drawingVisible ? queue.end() : best;
    }

    std::shared_ptr<Job> takeJob(std::vector<std::shared_ptr<Job>>::iterator at) {
        std::shared_ptr<Job> job = *at;
        queue.erase(at);
        running.push_back(job);
        return job;
    }

    QImage render(const pdf_detail::ThreadContext& ctx, Job& job) {
        DocumentCore& core = document->core();
        pdf_detail::EngineJob limits(&core.jobs, job.cookie.get());
        QImage image = _render(ctx, job);
        if (image.isNull())
            limits.check();
        return image;
    }

    QImage _render(const pdf_detail::ThreadContext& ctx, Job& job) {
        DocumentCore& core = document->core();
        const PdfRenderRequest& r = job.request;
        const pdf_detail::RenderTarget target{r.scale * r.devicePixelRatio, r.tile, r.colours};
        if (options.strategy == PdfRenderStrategy::direct) {
            const pdf_detail::PageSetup& setup = core.setup(r.pageNumber);
            DocumentCore::Lease slot = core.lease();
            return pdf_detail::renderDirect(*slot, setup, r.pageNumber - 1, target,
                                            job.cookie.get(), core.hiddenAnnotations());
        }
        return core.rasteriseFromList(ctx, r.pageNumber, target, job.cookie.get());
    }

    static void work(std::shared_ptr<Private> self) { self->_work(); }

    void _work() {
        std::unique_ptr<pdf_detail::ThreadContext> ctx;
        try {
            ctx = std::make_unique<pdf_detail::ThreadContext>();
        } catch (const PdfError&) {
        }
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                auto next = queue.end();
                wake.wait(lock, [&] {
                    next = startable();
                    return stopping || next != queue.end();
                });
                if (stopping)
                    break;
                job = takeJob(next);
            }
            PdfRenderResult result;
            result.id = job->id;
            result.request = job->request;
            bool cancelled = false;
            try {
                if (!ctx)
                    throw PdfError(PdfError::Kind::other, PdfError::tr("内存不足，无法渲染页面"));
                result.image = render(*ctx, *job);
            } catch (const PdfError& e) {
                cancelled = e.kind() == PdfError::Kind::cancelled;
                result.error = e.message();
            } catch (const std::bad_alloc&) {
                result.error = PdfError::tr("内存不足，无法渲染页面");
            } catch (const std::exception& e) {
                result.error = QString::fromUtf8(e.what());
            }
            result.image.setDevicePixelRatio(result.request.devicePixelRatio);
            std::lock_guard lock(mutex);
            running.erase(std::find(running.begin(), running.end(), job));
            if (job->request.priority == PdfRenderPriority::visible)
                wake.notify_all(); // work ahead may start now
            if (stopping)
                break;
            // A page stopped by its limits is reported (as a failed page); a cancelled one not.
            if (cancelled || (job->cookie.aborted() && result.error.isEmpty()))
                continue;
            PdfRenderService* service = owner;
            QMetaObject::invokeMethod(
                service, [service, result] { service->_deliver(result); }, Qt::QueuedConnection);
        }
    }
};

PdfRenderService::PdfRenderService(std::shared_ptr<PdfDocument> document, QObject* parent)
    : PdfRenderService(std::move(document), Options{}, parent) {}

PdfRenderService::PdfRenderService(std::shared_ptr<PdfDocument> document, Options options,
                                   QObject* parent)
    : QObject(parent) {
    if (options.workers <= 0)
        options.workers = std::clamp(QThread::idealThreadCount(), 1, 4);
    // Once nothing has been drawn for a while, the memory kept for the next page goes back.
    _idle = new QTimer(this);
    _idle->setSingleShot(true);
    _idle->setInterval(kIdleMs);
    _d = std::make_shared<Private>(std::move(document), options);
    connect(_idle, &QTimer::timeout, this, [document = _d->document] {
        workPool()->start([document] {
            pdf_detail::trimPageMemory();
            // The pages drawn left their parsed objects in the file's table (some 20 MB after 200
            // pages of a manual); this also gives the heap's free pages back.
            pdf_detail::dropParsedObjects(*document->core().lease());
        });
    });
    _d->owner = this;
    _d->workers = options.workers;
    for (int i = 0; i < options.workers; ++i)
        std::thread(&Private::work, _d).detach();
}

PdfRenderService::~PdfRenderService() {
    // Never waits: a worker inside a page that takes minutes finishes on its own time.
    {
        std::lock_guard lock(_d->mutex);
        _d->stopping = true;
        _d->owner = nullptr;
        _d->queue.clear();
        for (const auto& job : _d->running)
            job->cookie.abort();
    }
    _d->wake.notify_all();
}

const std::shared_ptr<PdfDocument>& PdfRenderService::document() const {
    return _d->document;
}

int PdfRenderService::workerCount() const {
    return _d->workers;
}

quint64 PdfRenderService::request(const PdfRenderRequest& request) {
    if (request.pageNumber < 1 || request.pageNumber > _d->document->pageCount())
        throw PdfError(PdfError::Kind::pageOutOfRange,
                       PdfError::tr("页码超出范围：%1").arg(request.pageNumber));
    PdfRenderRequest coloured = request;
    coloured.colours = _d->options.pageColours;
    const quint64 id = ++_d->nextId;
    _d->live.insert(id, coloured);
    _idle->stop();
    const QImage cached = _d->cache.find(keyOf(coloured));
    if (!cached.isNull()) {
        PdfRenderResult result{id, coloured, cached, QString(), true};
        QMetaObject::invokeMethod(
            this, [this, result] { _deliver(result); }, Qt::QueuedConnection);
        return id;
    }
    auto job = std::make_shared<Job>();
    job->id = id;
    job->order = id;
    job->request = coloured;
    {
        std::lock_guard lock(_d->mutex);
        _d->queue.push_back(std::move(job));
    }
    _d->wake.notify_one();
    Q_EMIT queued(id, coloured);
    return id;
}

void PdfRenderService::cancel(quint64 id) {
    if (!_d->live.remove(id))
        return;
    _idleWhenDone();
    std::lock_guard lock(_d->mutex);
    _d->dropJob(id);
}

void PdfRenderService::cancelTag(quint64 tag) {
    std::lock_guard lock(_d->mutex);
    for (auto it = _d->live.begin(); it != _d->live.end();) {
        if (it->tag == tag) {
            _d->dropJob(it.key());
            it = _d->live.erase(it);
        } else {
            ++it;
        }
    }
    _idleWhenDone();
}

void PdfRenderService::cancelPage(int pageNumber) {
    std::lock_guard lock(_d->mutex);
    for (auto it = _d->live.begin(); it != _d->live.end();) {
        if (it->pageNumber == pageNumber) {
            _d->dropJob(it.key());
            it = _d->live.erase(it);
        } else {
            ++it;
        }
    }
    _idleWhenDone();
}

void PdfRenderService::cancelAll() {
    std::lock_guard lock(_d->mutex);
    _d->queue.clear();
    for (const auto& job : _d->running)
        job->cookie.abort();
    _d->live.clear();
    _idleWhenDone();
}

int PdfRenderService::pendingCount() const {
    return int(_d->live.size());
}

QImage PdfRenderService::cachedImage(const PdfRenderRequest& request) const {
    PdfRenderRequest coloured = request;
    coloured.colours = _d->options.pageColours;
    return _d->cache.findConst(keyOf(coloured));
}

QImage PdfRenderService::bestCachedImage(int pageNumber) const {
    return _d->cache.bestWholePage(pageNumber);
}

qint64 PdfRenderService::cacheBytes() const {
    return _d->cache.bytes();
}

void PdfRenderService::clearCache() {
    _d->cache.clear();
}

void PdfRenderService::setWantedImages(quint64 tag, const QList<PdfRenderRequest>& wanted) {
    Wants spots;
    spots.reserve(wanted.size());
    for (const PdfRenderRequest& request : wanted)
        spots.insert(spotOf(keyOf(request)), int(spots.size()));
    _d->cache.keep(tag, std::move(spots));
}

void PdfRenderService::setCacheBudgetBytes(qint64 bytes) {
    _d->cache.setBudget(bytes);
}

qint64 PdfRenderService::cacheBudgetBytes() const {
    return _d->cache.budget();
}

void PdfRenderService::setPrefetchPages(int pages) {
    pages = std::max(0, pages);
    if (pages == _d->options.prefetchPages)
        return;
    _d->options.prefetchPages = pages;
    Q_EMIT prefetchPagesChanged(pages);
}

int PdfRenderService::prefetchPages() const {
    return _d->options.prefetchPages;
}

void PdfRenderService::setPageColours(const PdfPageColours& colours) {
    if (colours == _d->options.pageColours)
        return;
    _d->options.pageColours = colours;
    _d->cache.keepColours(colours);
    Q_EMIT pageColoursChanged();
}

void PdfRenderService::setHiddenAnnotations(const QSet<QString>& keys) {
    if (keys == document()->hiddenAnnotations())
        return;
    // What is drawn or being drawn still shows them.
    cancelAll();
    document()->setHiddenAnnotations(keys);
    clearCache();
    Q_EMIT hiddenAnnotationsChanged();
}

PdfPageColours PdfRenderService::pageColours() const {
    return _d->options.pageColours;
}

void PdfRenderService::_deliver(const PdfRenderResult& result) {
    if (!_d->live.remove(result.id))
        return; // cancelled after the worker finished
    _idleWhenDone();
    if (!result.image.isNull() && !result.fromCache &&
        result.request.colours == _d->options.pageColours)
        _d->cache.insert(keyOf(result.request), result.request.tag, result.image);
    Q_EMIT rendered(result);
}

void PdfRenderService::_idleWhenDone() {
    if (_d->live.isEmpty())
        _idle->start();
}
