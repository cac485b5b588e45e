#pragma once

#include "pdf/pdf_render_service.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSet>

#include <functional>

// Decides which page images a view asks its render service for, and in which order: where a move
// under way ends first (what the user is waiting for), then the pages in view, then whole pages
// read ahead around the destination, and the first and last pages. A page too big to render whole
// is asked for in tiles, and only where it is seen. What the cache holds is not asked for; what the
// view no longer shows, or showed at another zoom, is cancelled; a page that failed is not asked
// for again. The cache is told to keep for the view what the plan wants and let the rest go.
class PageRenderPlanner {
public:
    // What the view shows at one moment.
    struct Frame {
        double zoom = 1.0;
        double devicePixelRatio = 1.0;
        int readAhead = 0;  // whole pages asked for before and after the destination
        QRectF view;        // the viewport, in its pixels
        QList<int> visible; // the pages in it, top to bottom
        // The viewport where a move under way ends (`view` when none) and the pages in it.
        QRectF landing;
        QList<int> destination;
        std::function<QRectF(int page)> pageRect; // a page's rectangle in viewport pixels
    };

    // `tag` marks the requests as the view's own.
    explicit PageRenderPlanner(quint64 tag)
        : _tag(tag) {}

    // Asks `service` from now on; what was asked of the one before is forgotten.
    void setService(PdfRenderService* service);
    // Asks for what `frame` shows that the cache does not hold, and cancels what it no longer
    // shows. Returns true while a page in view or at the destination waits for its image.
    bool plan(const Frame& frame);
    // Cancels what was asked for, to ask again (the pages are to be drawn in other colours).
    void restart();
    // Takes each result of the service, whoever asked: a page that failed once is left alone.
    void rendered(const PdfRenderResult& result);
    // Pages whose rendering failed (damaged, or stopped by the engine's limits).
    const QSet<int>& failedPages() const { return _failedPages; }

    // The tiles of the image of the page at `pageRect` that `area` shows (both in viewport
    // pixels); one null rect for a page rendered whole.
    static QList<QRect> tilesFor(const QRectF& pageRect, const QRectF& area, double dpr);
    // The same for a page in a paint: the tiles the last plan worked out when it saw the page at
    // the same place, so that each paint does not work them out again.
    QList<QRect> tilesInView(int page, const QRectF& pageRect, const QRectF& area,
                             double dpr) const;
    static bool isWhole(const QList<QRect>& tiles) {
        return tiles.size() == 1 && tiles.first().isNull();
    }
    PdfRenderRequest requestFor(int page, const QRect& tile, double zoom, double dpr) const;

private:
    struct TileKey {
        int page;
        QRect tile;
        friend bool operator==(const TileKey&, const TileKey&) = default;
    };
    friend size_t qHash(const TileKey& key, size_t seed) {
        return qHashMulti(seed, key.page, key.tile.x(), key.tile.y());
    }
    // The tiles a plan found for a page, and where it saw the page.
    struct Seen {
        QRectF pageRect;
        QRectF area;
        double dpr = 1.0;
        QList<QRect> tiles;
    };
    struct Pending {
        quint64 id = 0;
        PdfRenderPriority priority = PdfRenderPriority::visible;
    };

    quint64 _tag;
    PdfRenderService* _service = nullptr;
    QHash<TileKey, Pending> _pending;
    QHash<int, Seen> _seen;
    double _pendingScale = 0;
    QSet<int> _failedPages;
};
