/*
 * Turns the reader's pages into list rows and keeps bitmaps for the range the view last named.
 * setWantedRows sends the requests, their ids wait in _pending, and _rendered moves finished pages
 * into _images and tells the view; _sizesLoaded repeats requests whose scale was only provisional.
 * An empty box asks for nothing, so setBox has to come first, and after a new box or document the
 * view must call setWantedRows again. Rows count from 0 and pages from 1; both hashes are keyed by
 * page.
 */
#include "ui/viewer/vm/thumbnail_list_model.h"

#include "ui/viewer/vm/page_size_loader.h"
#include "ui/viewer/vm/reader_view_model.h"

ThumbnailListModel::ThumbnailListModel(ReaderViewModel* reader, QObject* parent)
    : QAbstractListModel(parent)
    , _reader(reader) {
    connect(reader->controller(), &PdfViewController::ready, this,
            &ThumbnailListModel::_documentReady);
    connect(reader, &ReaderViewModel::changed, this, &ThumbnailListModel::_updateHighlight);
    // The controller may have become ready before this list was connected, so that case is caught
    // up with here.
    if (reader->controller()->isReady())
        _documentReady();
}

// The service may be gone already, which the QPointer shows as null. Otherwise the list withdraws
// its requests and its wanted images, which are registered under its own address.
ThumbnailListModel::~ThumbnailListModel() {
    if (!_service)
        return;
    for (quint64 id : std::as_const(_pending))
        _service->cancel(id);
    _service->setWantedImages(quintptr(this), {});
}

void ThumbnailListModel::_documentReady() {
    beginResetModel();
    if (_service) {
        for (quint64 id : std::as_const(_pending))
            _service->cancel(id);
        // This slot can run more than once. Without the disconnect, a service that stays the same
        // would deliver its signals twice, and a replaced one would still reach this list.
        disconnect(_service, nullptr, this, nullptr);
    }
    if (_sizes)
        disconnect(_sizes, nullptr, this, nullptr);
    _pending.clear();
    _images.clear();
    _service = _reader->controller()->renderService();
    if (_service) {
        connect(_service, &PdfRenderService::rendered, this, &ThumbnailListModel::_rendered);
        // Pages drawn otherwise (colours, annotations left out): the rows in view are drawn
        // again at once.
        const auto redraw = [this] {
            _forgetImages();
            const auto [firstVisible, lastVisible, first, last] = _wantedRows;
            setWantedRows(firstVisible, lastVisible, first, last);
        };
        connect(_service, &PdfRenderService::pageColoursChanged, this, redraw);
        connect(_service, &PdfRenderService::hiddenAnnotationsChanged, this, redraw);
    }
    _sizes = _reader->controller()->pageSizes();
    if (_sizes)
        connect(_sizes, &PageSizeLoader::loaded, this, &ThumbnailListModel::_sizesLoaded);
    _document = _reader->controller()->document();
    _pageCount = _document->pageCount();
    endResetModel();
    // The old pages may not exist in the new document, so they are dropped without a signal;
    // _updateHighlight then announces only the new ones.
    _highlighted.clear();
    _updateHighlight();
}

int ThumbnailListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : _pageCount;
}

QVariant ThumbnailListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _pageCount)
        return {};
    const int page = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tr("第 %1 页").arg(page);
    case PageRole:
        return page;
    case HighlightedRole:
        return _highlighted.contains(page);
    case ImageRole:
        return _images.value(page);
    case PageSizeRole:
        return _pageSize(page);
    default:
        return {};
    }
}

// Dereferences _document, so it needs _documentReady to have run. Callers make sure of that
// through _pageCount, which is 0 until then.
QSizeF ThumbnailListModel::_pageSize(int page) const {
    return PageSizeLoader::sizeOf(*_document, page);
}

void ThumbnailListModel::_sizesLoaded() {
    if (_pageCount == 0)
        return;
    Q_EMIT dataChanged(index(0), index(_pageCount - 1), {PageSizeRole});
    if (!_service)
        return;
    // Pages of another size than the stand-in were asked for at the stand-in's scale, unless
    // they had been read already: they are asked for again at their own, and show the bitmap
    // they have until then.
    const QSizeF standIn = _pageSize(1);
    // A page can be in both hashes, showing its old bitmap while a new one is pending, so image
    // keys are added only where no request exists.
    QList<int> pages = _pending.keys();
    for (auto it = _images.keyBegin(); it != _images.keyEnd(); ++it)
        if (!_pending.contains(*it))
            pages << *it;
    for (int page : std::as_const(pages)) {
        if (_pageSize(page) == standIn)
            continue;
        if (auto it = _pending.constFind(page); it != _pending.constEnd())
            _service->cancel(*it);
        // The new id overwrites the old one, so that _rendered ignores a late result of the
        // replaced request.
        _pending.insert(page, _service->request(_requestFor(page)));
    }
}

// With 5 pages in double-page mode, page 4 gives {3, 4} and page 5 gives {5}, as there is no page
// 6. A page outside 1..pageCount gives an empty list, which clears the highlight.
QList<int> ThumbnailListModel::highlightedPagesFor(int page, bool doublePage, int pageCount) {
    if (page < 1 || page > pageCount)
        return {};
    if (!doublePage)
        return {page};
    // Rows of two by index: pages 1 and 2, 3 and 4, …; a last odd page is alone.
    const int left = page % 2 == 1 ? page : page - 1;
    return left + 1 <= pageCount ? QList<int>{left, left + 1} : QList<int>{left};
}

void ThumbnailListModel::_updateHighlight() {
    const QList<int> pages = highlightedPagesFor(_reader->currentBook->lastReadPage,
                                                 _reader->isDoublePageMode(), _pageCount);
    if (pages == _highlighted)
        return;
    // Going from page 4 to 5 in double-page mode, rows of 3 and 4 are repainted to lose the mark
    // and those of 5 and 6 to gain it; going from 3 to 4 yields the same list and stops above.
    const QList<int> before = std::exchange(_highlighted, pages);
    for (const QList<int>& list : {before, pages})
        for (int page : list)
            Q_EMIT dataChanged(index(page - 1), index(page - 1), {HighlightedRole});
}

void ThumbnailListModel::setBox(QSizeF box, double devicePixelRatio) {
    if (box == _box && devicePixelRatio == _dpr)
        return;
    _box = box;
    _dpr = devicePixelRatio;
    _forgetImages();
}

void ThumbnailListModel::_forgetImages() {
    if (_service) {
        for (quint64 id : std::as_const(_pending))
            _service->cancel(id);
        _service->setWantedImages(quintptr(this), {});
    }
    _pending.clear();
    _images.clear();
    if (_pageCount > 0)
        Q_EMIT dataChanged(index(0), index(_pageCount - 1), {ImageRole});
}

// The smaller ratio makes the whole page fit: a 500 x 1000 page in a 100 x 150 box gets min(0.2,
// 0.15) = 0.15 and comes out 75 x 150.
PdfRenderRequest ThumbnailListModel::_requestFor(int page) const {
    const QSizeF size = _pageSize(page);
    PdfRenderRequest request;
    request.pageNumber = page;
    request.scale = std::min(_box.width() / size.width(), _box.height() / size.height());
    request.devicePixelRatio = _dpr;
    request.priority = PdfRenderPriority::thumbnail;
    request.tag = quintptr(this);
    return request;
}

void ThumbnailListModel::setWantedRows(int firstVisible, int lastVisible, int first, int last) {
    // Stored as given, before the checks and the clamping, so that the redraw handler can repeat
    // the view's last call.
    _wantedRows = {firstVisible, lastVisible, first, last};
    // A default QSizeF is -1 x -1 and counts as empty, so no scale is computed before the first
    // setBox.
    if (!_service || _box.isEmpty() || _pageCount == 0)
        return;
    first = std::max(first, 0);
    last = std::min(last, _pageCount - 1);
    const auto wanted = [&](int page) { return page >= first + 1 && page <= last + 1; };
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (wanted(it.key())) {
            ++it;
            continue;
        }
        _service->cancel(it.value());
        it = _pending.erase(it);
    }
    for (auto it = _images.begin(); it != _images.end();)
        it = wanted(it.key()) ? std::next(it) : _images.erase(it);

    // A cached image is taken over at once without a request, so dataChanged can reach the view
    // while setWantedRows is still running.
    auto ask = [&](int page, PdfRenderPriority priority) {
        if (_images.contains(page) || _pending.contains(page))
            return;
        PdfRenderRequest request = _requestFor(page);
        request.priority = priority;
        const QImage cached = _service->cachedImage(request);
        if (!cached.isNull()) {
            _images.insert(page, cached);
            Q_EMIT dataChanged(index(page - 1), index(page - 1), {ImageRole});
            return;
        }
        _pending.insert(page, _service->request(request));
    };
    QList<PdfRenderRequest> kept;
    for (int row = first; row <= last; ++row)
        kept.append(_requestFor(row + 1));
    _service->setWantedImages(quintptr(this), kept);
    // Rows on screen first, then the screen ahead.
    for (int row = std::max(firstVisible, first); row <= std::min(lastVisible, last); ++row)
        ask(row + 1, PdfRenderPriority::thumbnail);
    // The visible rows come round again here, but ask skips them, as they are in _images or
    // _pending by now; only the rest get the prefetch priority.
    for (int row = first; row <= last; ++row)
        ask(row + 1, PdfRenderPriority::prefetch);
}

void ThumbnailListModel::_rendered(const PdfRenderResult& result) {
    // The signal carries results for other users of the service too; the tag picks out this list's
    // own.
    if (result.request.tag != quintptr(this))
        return;
    const int page = result.request.pageNumber;
    // Only the latest request for a page counts. If id 7 was replaced by 9, or its row left the
    // range, result 7 is dropped here.
    if (_pending.value(page) != result.id)
        return;
    _pending.remove(page);
    if (result.image.isNull())
        return; // a damaged page stays a blank box
    _images.insert(page, result.image);
    // Rendering the page read its size too.
    Q_EMIT dataChanged(index(page - 1), index(page - 1), {ImageRole, PageSizeRole});
}

qint64 ThumbnailListModel::imageBytes() const {
    qint64 bytes = 0;
    for (const QImage& image : _images)
        bytes += image.sizeInBytes();
    return bytes;
}
