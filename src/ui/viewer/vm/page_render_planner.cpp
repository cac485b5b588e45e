#include "ui/viewer/vm/page_render_planner.h"

#include <cmath>

namespace {

constexpr int kTileSize = 1024;
// Above this many device pixels a page is rendered in tiles, and only the visible ones.
constexpr qint64 kMaxWholePagePixels = 3000LL * 3000LL;

} // namespace

void PageRenderPlanner::setService(PdfRenderService* service) {
    _service = service;
    _pending.clear();
    _seen.clear();
    _pendingScale = 0;
    _failedPages.clear();
}

PdfRenderRequest PageRenderPlanner::requestFor(int page, const QRect& tile, double zoom,
                                               double dpr) const {
    PdfRenderRequest request;
    request.pageNumber = page;
    request.scale = zoom;
    request.devicePixelRatio = dpr;
    request.tile = tile;
    request.tag = _tag;
    return request;
}

QList<QRect> PageRenderPlanner::tilesFor(const QRectF& rect, const QRectF& area, double dpr) {
    const QSize pixels(int(std::ceil(rect.width() * dpr)), int(std::ceil(rect.height() * dpr)));
    if (qint64(pixels.width()) * pixels.height() <= kMaxWholePagePixels)
        return {QRect()};
    // The part of the page in the area, in the page image's pixels.
    const QRectF inArea = rect.intersected(area).translated(-rect.topLeft());
    const QRectF wanted(inArea.topLeft() * dpr, inArea.size() * dpr);
    QList<QRect> tiles;
    const QRect bounds(QPoint(), pixels);
    for (int y = int(wanted.top()) / kTileSize * kTileSize; y < wanted.bottom(); y += kTileSize)
        for (int x = int(wanted.left()) / kTileSize * kTileSize; x < wanted.right(); x += kTileSize)
            tiles << QRect(x, y, kTileSize, kTileSize).intersected(bounds);
    return tiles;
}

QList<QRect> PageRenderPlanner::tilesInView(int page, const QRectF& pageRect, const QRectF& area,
                                            double dpr) const {
    const auto it = _seen.find(page);
    if (it != _seen.end() && it->pageRect == pageRect && it->area == area && it->dpr == dpr)
        return it->tiles;
    return tilesFor(pageRect, area, dpr);
}

bool PageRenderPlanner::plan(const Frame& frame) {
    _seen.clear();
    if (_pendingScale != frame.zoom) {
        // A new zoom: what was asked for at the old one is not worth the workers' time.
        for (const Pending& pending : std::as_const(_pending))
            _service->cancel(pending.id);
        _pending.clear();
        _pendingScale = frame.zoom;
    }
    QSet<TileKey> wanted;
    QList<PdfRenderRequest> kept; // what the cache is to hold for this view
    bool waitingForVisible = false;
    auto want = [&](int page, const QRectF& area, PdfRenderPriority priority) {
        if (_failedPages.contains(page))
            return; // tried once: a page past the engine's limits would only stop again
        const QRectF pageRect = frame.pageRect(page);
        const QList<QRect> tiles = tilesFor(pageRect, area, frame.devicePixelRatio);
        _seen.insert(page, {pageRect, area, frame.devicePixelRatio, tiles});
        if (priority == PdfRenderPriority::prefetch && !isWhole(tiles))
            return; // tiled pages are rendered only where they are seen
        for (const QRect& tile : tiles) {
            const TileKey key{page, tile};
            if (wanted.contains(key))
                continue;
            wanted.insert(key);
            PdfRenderRequest request = requestFor(page, tile, frame.zoom, frame.devicePixelRatio);
            request.priority = priority;
            kept.append(request);
            if (!_service->cachedImage(request).isNull())
                continue;
            waitingForVisible |= priority == PdfRenderPriority::visible;
            auto it = _pending.find(key);
            if (it != _pending.end() && it->priority <= priority)
                continue;
            // Asked for ahead of time and now in view: it goes to the front.
            if (it != _pending.end())
                _service->cancel(it->id);
            _pending.insert(key, {_service->request(request), priority});
        }
    };
    // The pages passed on the way to the destination come after it, the pages around it last.
    for (int page : frame.destination)
        want(page, frame.landing, PdfRenderPriority::visible);
    for (int page : frame.visible)
        want(page, frame.view, PdfRenderPriority::visible);
    if (!frame.destination.isEmpty()) {
        const int last = _service->document()->pageCount();
        for (int step = 1; step <= frame.readAhead; ++step) {
            if (frame.destination.last() + step <= last)
                want(frame.destination.last() + step, QRectF(), PdfRenderPriority::prefetch);
            if (frame.destination.first() - step >= 1)
                want(frame.destination.first() - step, QRectF(), PdfRenderPriority::prefetch);
        }
        // Home and End are the longest jumps a key makes: their pages wait ready, after the rest.
        if (frame.readAhead > 0)
            for (int page : {1, last})
                want(page, QRectF(), PdfRenderPriority::prefetch);
    }
    _service->setWantedImages(_tag, kept);
    // Pages that left the view.
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (!wanted.contains(it.key())) {
            _service->cancel(it->id);
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    return waitingForVisible;
}

void PageRenderPlanner::restart() {
    for (const Pending& pending : std::as_const(_pending))
        _service->cancel(pending.id);
    _pending.clear();
}

void PageRenderPlanner::rendered(const PdfRenderResult& result) {
    const TileKey key{result.request.pageNumber, result.request.tile};
    if (_pending.value(key).id == result.id)
        _pending.remove(key);
    if (result.image.isNull())
        _failedPages.insert(result.request.pageNumber);
}
