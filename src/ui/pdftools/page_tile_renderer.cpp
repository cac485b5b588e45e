/*
 * Fills page tiles with thumbnails on demand, using a render service with one worker and a bounded
 * cache. Scrolling, viewport resizes, refresh() and colour changes all end in one pass over the
 * tiles, which asks for missing pictures near the view and cancels requests outside it. Results
 * come back by signal and are matched to tiles by page number and request id. The tile and request
 * lists run in parallel, so index i must mean the same page in both.
 */
#include "ui/pdftools/page_tile_renderer.h"

#include "data/app_settings.h"

#include "pdf/pdf_render_service.h"
#include "ui/pdftools/page_preview_card.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
// Thumbnails of one form: a few screens of tiles.
constexpr qint64 kThumbnailBytes = 32 * 1024 * 1024;
} // namespace

PageTileRenderer::PageTileRenderer(QScrollArea* scroll, QObject* parent)
    : QObject(parent)
    , _scroll(scroll) {
    // A taller viewport can uncover tiles without moving the scroll bar, so resizes are watched as
    // well.
    _scroll->viewport()->installEventFilter(this);
    connect(AppSettings::notifier(), &SettingsNotifier::saved, this, [this] {
        if (_service)
            _service->setPageColours(AppSettings::load().pageColoursToDraw());
    });
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PageTileRenderer::_requestVisible);
}

PageTileRenderer::~PageTileRenderer() = default;

void PageTileRenderer::start(std::shared_ptr<PdfDocument> document,
                             const QList<PagePreviewCard*>& tiles) {
    stop();
    _document = std::move(document);
    PdfRenderService::Options options;
    options.workers = 1; // thumbnails; the reader keeps the other cores
    options.cacheBytes = kThumbnailBytes;
    // The tiles show the pages as the reader does; what the tools write is drawn as printed.
    options.pageColours = AppSettings::load().pageColoursToDraw();
    _service = std::make_unique<PdfRenderService>(_document, options);
    connect(_service.get(), &PdfRenderService::rendered, this, &PageTileRenderer::_rendered);
    // Pictures in the old colours are removed first, because the pass that follows skips a tile
    // that already has an image.
    connect(_service.get(), &PdfRenderService::pageColoursChanged, this, [this] {
        for (int i = 0; i < _tiles.size(); ++i) {
            if (_requests[i])
                _service->cancel(std::exchange(_requests[i], 0));
            _tiles[i]->setImage(QImage());
        }
        _requestVisible();
    });
    _tiles = tiles;
    _requests = QList<quint64>(tiles.size(), 0);
    refresh();
}

void PageTileRenderer::stop() {
    // With no service, a pass still queued by refresh() returns at once. Callers that delete their
    // tiles must stop first, since the list holds plain pointers.
    _service.reset();
    _document.reset();
    _tiles.clear();
    _requests.clear();
}

void PageTileRenderer::refresh() {
    QTimer::singleShot(0, this, &PageTileRenderer::_requestVisible);
}

bool PageTileRenderer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _scroll->viewport() && event->type() == QEvent::Resize)
        refresh();
    return QObject::eventFilter(watched, event);
}

void PageTileRenderer::_requestVisible() {
    if (!_service || !_scroll->widget())
        return;
    // What is in view and one screen below it; requests for tiles far away are dropped.
    const QRect viewport = _scroll->viewport()->rect();
    // In the content widget's coordinates, like the tiles' geometry, which assumes the tiles are
    // its direct children. A 600-pixel viewport scrolled down by 1000 gives the band from 1000 to
    // 2200.
    const QRect wanted(_scroll->widget()->mapFrom(_scroll->viewport(), viewport.topLeft()),
                       QSize(viewport.width(), viewport.height() * 2));
    const qreal dpr = _scroll->devicePixelRatioF();
    for (int i = 0; i < _tiles.size(); ++i) {
        PagePreviewCard* tile = _tiles[i];
        const bool near = !tile->isHidden() && tile->geometry().intersects(wanted);
        if (!near && _requests[i]) {
            _service->cancel(_requests[i]);
            _requests[i] = 0;
        }
        if (!near || tile->hasImage() || _requests[i] || tile->width() <= 16)
            continue;
        const QSizeF page = _document->pageSize(tile->pageNumber());
        PdfRenderRequest request;
        request.pageNumber = tile->pageNumber();
        // The 16 and 40 are the margins the tile leaves around its picture when painting (8 + 8
        // across, 8 + 28 + 4 down), so the two must change together. The smaller ratio keeps the
        // whole page inside.
        request.scale =
            std::min((tile->width() - 16) / page.width(), (tile->height() - 40) / page.height());
        request.devicePixelRatio = dpr;
        request.priority = PdfRenderPriority::thumbnail;
        _requests[i] = _service->request(request);
    }
}

void PageTileRenderer::_rendered(const PdfRenderResult& result) {
    const int index = result.request.pageNumber - 1;
    // The id check discards a late result whose request was cancelled or replaced.
    if (index < 0 || index >= _tiles.size() || _requests[index] != result.id)
        return;
    _requests[index] = 0;
    if (!result.image.isNull())
        _tiles[index]->setImage(result.image);
}
