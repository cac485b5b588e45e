#include "ui/viewer/widgets/pdf_view.h"

#include "ui/common/app_theme.h"
#include "ui/viewer/vm/page_anchor.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/page_size_loader.h"
#include "ui/viewer/widgets/cross_fade.h"
#include "ui/viewer/widgets/link_confirm_dialog.h"
#include "ui/viewer/widgets/page_bitmap_painter.h"
#include "ui/viewer/widgets/scroll_thumb.h"
#include "ui/viewer/widgets/smooth_scroller.h"
#include "ui/viewer/widgets/view_error_label.h"
#include "utils/startup_trace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {

// A zoom eases over this long; a step that joins one under way ends with it, but never sooner
// than the shorter time, so that quick steps do not each start the whole zoom again.
constexpr int kZoomMs = 60;
constexpr int kJoinedZoomMs = 30;

} // namespace

PdfView::PdfView(PdfViewController* controller, QWidget* parent, DocumentSession* session)
    : QAbstractScrollArea(parent)
    , _controller(controller)
    , _session(session ? session : new DocumentSession(this))
    , _scroller(new SmoothScroller(
          [this] { return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()); },
          [this] {
              const QScrollBar* h = horizontalScrollBar();
              const QScrollBar* v = verticalScrollBar();
              return QRectF(QPointF(h->minimum(), v->minimum()),
                            QPointF(h->maximum(), v->maximum()));
          },
          this))
    , _zoomAnimation(new QVariantAnimation(this))
    , _navigator(*this)
    , _planner(quintptr(this))
    , _overlays(viewport())
    , _thumb(new ScrollThumb(viewport()))
    , _errorLabel(new ViewErrorLabel(viewport()))
    , _links(this, controller,
             [this](const QString& url) { LinkConfirmDialog::openAfterAsking(url, this); })
    , _comments(this)
    , _textSelection(new TextSelectionTool(this))
    , _pan(this) {
    setFrameShape(QFrame::NoFrame);
    AppTheme::follow(this, [this] { setBackground(AppTheme::current().surfaceContainerLow); });
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The page-number thumb is the vertical scroll control.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(PdfViewKeys::kArrowStep);
    horizontalScrollBar()->setSingleStep(PdfViewKeys::kArrowStep);
    _controller->attach(this);

    connect(_scroller, &SmoothScroller::moved, this, [this](QPointF p) {
        horizontalScrollBar()->setValue(qRound(p.x()));
        verticalScrollBar()->setValue(qRound(p.y()));
    });
    connect(_scroller, &SmoothScroller::finished, this, [this] {
        _navigationTarget.reset();
        _viewChanged();
    });
    // Fast at first, so that a step joining a zoom under way goes on without a pause.
    _zoomAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_zoomAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _zoomAbout(v.toDouble(), _zoomDocPoint, _zoomAnchor); });
    connect(_zoomAnimation, &QVariantAnimation::finished, this, &PdfView::_endZoom);

    _requestTimer.setSingleShot(true);
    _requestTimer.setInterval(0);
    connect(&_requestTimer, &QTimer::timeout, this, &PdfView::_requestPages);
    connect(_session, &DocumentSession::opened, this, &PdfView::_documentLoaded);
    connect(_session, &DocumentSession::failed, this, &PdfView::_documentFailed);
    connect(_thumb, &ScrollThumb::dragged, this, [this](double fraction) {
        _scroller->stop();
        if (_paged()) {
            _navigator.goToPage(1 + qRound(fraction * (document()->pageCount() - 1)), false);
            return;
        }
        verticalScrollBar()->setValue(qRound(fraction * verticalScrollBar()->maximum()));
    });
    connect(_textSelection, &TextSelectionTool::changed, this, &PdfView::selectionChanged);
    connect(_textSelection, &TextSelectionTool::finished, this, &PdfView::selectionFinished);
}

PdfView::~PdfView() {
    _controller->detach(this);
    // The pages this view asked for are not wanted any more; the session's service goes on for
    // the panels.
    if (PdfRenderService* service = _session->renderService()) {
        service->cancelTag(quintptr(this));
        service->setWantedImages(quintptr(this), {});
    }
}

void PdfView::openDocument(const QString& path, int initialPage, const QString& password) {
    _initialPage = std::max(1, initialPage);
    _showError({});
    _session->open(path, _initialPage, password);
}

void PdfView::_showError(const QString& text) {
    _error = text;
    _errorLabel->say(text);
    viewport()->update();
}

void PdfView::_documentFailed(const DocumentSession::Failure& failure) {
    _planner.setService(nullptr);
    _showError(failure.message);
    if (failure.asksForPassword())
        Q_EMIT passwordRequired(failure.kind == DocumentSession::Failure::Kind::wrongPassword);
    Q_EMIT documentFailed(_error);
}

void PdfView::_documentLoaded() {
    _firstPagesShown = false;
    PdfRenderService* service = _session->renderService();
    _planner.setService(service);
    connect(service, &PdfRenderService::rendered, this, &PdfView::_rendered);
    connect(service, &PdfRenderService::prefetchPagesChanged, this, &PdfView::_scheduleRequests);
    // Pages drawn otherwise (colours, annotations left out) are asked for again.
    const auto redraw = [this] {
        _planner.restart();
        _requestPages();
        viewport()->update();
    };
    connect(service, &PdfRenderService::pageColoursChanged, this, redraw);
    connect(service, &PdfRenderService::hiddenAnnotationsChanged, this, redraw);
    connect(_session->content(), &PageContentLoader::loaded, this,
            [this] { viewport()->update(); });
    PageSizeLoader* sizes = _session->pageSizes();
    connect(sizes, &PageSizeLoader::loaded, this, &PdfView::_sizesLoaded);
    connect(this, &PdfView::firstPagesShown, sizes, &PageSizeLoader::load);
    _relayout();
    // Page 1 is 100 pixels narrower than the view, or one page fits it when pages are shown one
    // at a time.
    const double first = document()->pageSize(1).width();
    const double usual = _paged() ? _fitPage() : (viewport()->width() - 100.0) / first;
    const double initialZoom = std::clamp(usual * _initialZoomFactor, minZoom(), kMaxZoom);
    _applyZoom(initialZoom, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
    _fit = _fitOf(initialZoom);
    _comments.setStore(_session->comments());
    _controller->reportDocument(document(), service, sizes, _session->comments());
    _navigator.goToPage(_initialPage, false);
    // The first page is asked for now, not after the first paint of the view.
    _requestPages();
    Q_EMIT documentOpened();
}

void PdfView::setDoublePageMode(bool on) {
    if (on != _doublePage)
        _changeLayout([this, on] { _doublePage = on; });
}

void PdfView::setSinglePageMode(bool on) {
    if (on != _singlePage)
        _changeLayout([this, on] { _singlePage = on; });
}

void PdfView::_changeLayout(const std::function<void()>& change) {
    const std::optional<int> page = _currentPage;
    const bool wasPaged = _paged();
    change();
    if (!document())
        return;
    _finishZoom();
    _relayout();
    // Pages shown one at a time start fitted to the view.
    if (_paged() && !wasPaged) {
        _fit = Fit::page;
        _zoomAbout(std::clamp(_fitPage(), minZoom(), kMaxZoom), QPointF(), QPointF());
    }
    if (page)
        _navigator.goToPage(*page, false);
    _viewChanged();
}

bool PdfView::_paged() const {
    return _singlePage && !_doublePage;
}

void PdfView::setBackground(const QColor& color) {
    _background = color;
    viewport()->update();
}

void PdfView::addPageOverlay(OverlayFactory factory) {
    _overlays.addFactory(std::move(factory));
    _updateOverlays();
}

void PdfView::_relayout() {
    if (!document())
        return;
    _layout = layoutPages(_session->pageSizes()->sizes(), _doublePage);
    _updateScrollBars();
}

void PdfView::_sizesLoaded() {
    // The real sizes replace the stand-ins: the view stays on the same spot of the same page,
    // and a move under way still ends where it was going.
    const QPointF here(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const PageAnchor at = anchorAt(_layout, here / _zoom);
    const std::optional<PageAnchor> going =
        isNavigating() ? std::optional(anchorAt(_layout, _scroller->target() / _zoom))
                       : std::nullopt;
    _relayout();
    // A fitted zoom fits the real sizes: the tallest or widest page may not be the first.
    if (_fit != Fit::none) {
        _zoom = std::clamp(_fit == Fit::width ? _fitWidth() : _fitPage(), minZoom(), kMaxZoom);
        _updateScrollBars();
        _controller->reportZoom(_zoom);
    }
    _scroller->scrollTo(pointOf(_layout, at) * _zoom, false);
    if (going)
        _scroller->scrollTo(pointOf(_layout, *going) * _zoom, true);
    _viewChanged();
}

PageViewGeometry PdfView::_geometry() const {
    return {_layout,
            _zoom,
            viewport()->size(),
            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
            _paged(),
            _currentPage};
}

double PdfView::_fitPage() const {
    return document() ? _geometry().fitPage() : 1.0;
}

double PdfView::minZoom() const {
    // Fit scales above the top stop (a tiny page in a big window) do not lower the top.
    return document() ? std::min({_fitPage(), _fitWidth(), kMaxZoom}) : 0.1;
}

QList<double> PdfView::zoomStops() const {
    return ::zoomStops(_fitPage(), _fitWidth(), kMaxZoom);
}

QRect PdfView::_scrollRange(double zoom) const {
    const QSizeF doc = _layout.documentSize * zoom;
    const QSize view = viewport()->size();
    auto [top, bottom] = std::pair(0, std::max(0, int(std::ceil(doc.height())) - view.height()));
    if (_paged() && _currentPage)
        std::tie(top, bottom) =
            singlePageScrollRange(_layout.pageRects[*_currentPage - 1], zoom, view.height());
    return {QPoint(0, top),
            QPoint(std::max(0, int(std::ceil(doc.width())) - view.width()), std::max(top, bottom))};
}

void PdfView::_updateScrollBars() {
    const QRect range = _scrollRange(_zoom);
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(range.top(), range.bottom());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(range.left(), range.right());
    horizontalScrollBar()->setPageStep(view.width());
}

PageViewGeometry PdfView::_geometryAbout(double zoom, QPointF docPoint, QPointF anchor) const {
    const QRect range = _scrollRange(zoom);
    const QPoint scroll(
        std::clamp(qRound(docPoint.x() * zoom - anchor.x()), range.left(), range.right()),
        std::clamp(qRound(docPoint.y() * zoom - anchor.y()), range.top(), range.bottom()));
    return {_layout, zoom, viewport()->size(), scroll, _paged(), _currentPage};
}

PdfView::Fit PdfView::_fitOf(double zoom) const {
    auto same = [zoom](double fit) { return std::abs(zoom - fit) <= 1e-6 * fit; };
    if (same(_fitWidth()))
        return Fit::width;
    return same(_fitPage()) ? Fit::page : Fit::none;
}

QRectF PdfView::pageRectInView(int pageNumber) const {
    return _geometry().pageRect(pageNumber);
}

QList<int> PdfView::pagesIn(const QRectF& area) const {
    return _geometry().pagesIn(area);
}

std::optional<std::pair<int, QPointF>> PdfView::pageAt(QPointF point) const {
    if (!document())
        return std::nullopt;
    for (int page : pagesIn(QRectF(point - QPointF(1, 1), QSizeF(2, 2)))) {
        const QRectF rect = pageRectInView(page);
        const PdfPageGeometry* known = document()->knownPage(page);
        if (known && rect.contains(point))
            return std::make_pair(page, known->viewToUnits(point, rect));
    }
    return std::nullopt;
}

void PdfView::setZoom(double zoom, std::optional<QPointF> anchor) {
    if (!document())
        return;
    const QPointF at =
        anchor.value_or(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
    const double target = std::clamp(zoom, minZoom(), kMaxZoom);
    // The point under the anchor now stays there to the end, also when a zoom under way is
    // joined; a scroll still under way ends here.
    const QPointF docPoint = (at - _geometry().origin()) / _zoom;
    _scroller->stop();
    _navigationTarget.reset();
    _fit = _fitOf(target);
    const bool joining = _zooming();
    if (!joining && target == _zoom)
        return;
    const int left = joining ? _zoomAnimation->duration() - _zoomAnimation->currentTime() : 0;
    _zoomAnimation->stop();
    if (_pageTurn == PageTurn::none) {
        _zoomAbout(target, docPoint, at);
        return;
    }
    _zoomDocPoint = docPoint;
    _zoomAnchor = at;
    _zoomAnimation->setDuration(joining ? std::max(left, kJoinedZoomMs) : kZoomMs);
    _zoomAnimation->setStartValue(_zoom);
    _zoomAnimation->setEndValue(target);
    _zoomAnimation->start();
    // After start(): its first step, at the old zoom, is reported as though at rest.
    _controller->reportZoom(target);
    // The bitmaps at the new scale are asked for now, where the pages lie once the zoom ends;
    // meanwhile the old ones are shown scaled.
    _requestPages();
}

bool PdfView::_zooming() const {
    return _zoomAnimation->state() == QAbstractAnimation::Running;
}

double PdfView::_zoomTarget() const {
    return _zooming() ? _zoomAnimation->endValue().toDouble() : _zoom;
}

void PdfView::_applyZoom(double zoom, QPointF anchor) {
    _zoomAbout(zoom, (anchor - _geometry().origin()) / _zoom, anchor);
}

void PdfView::_zoomAbout(double zoom, QPointF docPoint, QPointF anchor) {
    _zoom = zoom;
    _updateScrollBars();
    const QPoint scroll = _geometryAbout(zoom, docPoint, anchor).scroll;
    horizontalScrollBar()->setValue(scroll.x());
    verticalScrollBar()->setValue(scroll.y());
    if (!_zooming())
        _controller->reportZoom(_zoom);
    _viewChanged();
}

void PdfView::goToPage(int pageNumber) {
    if (_pageTurn == PageTurn::fade && document())
        CrossFade::start(viewport());
    _navigator.goToPage(pageNumber, _pageTurn == PageTurn::slide);
}

void PdfView::_finishZoom() {
    if (!_zooming())
        return;
    _zoomAnimation->stop();
    _endZoom();
}

void PdfView::_endZoom() {
    // Exactly the scale the bitmaps were asked for at: the last eased step may round off it.
    _zoomAbout(_zoomAnimation->endValue().toDouble(), _zoomDocPoint, _zoomAnchor);
}

bool PdfView::isNavigating() const {
    return _scroller->isRunning();
}

void PdfView::scrollContentsBy(int, int) {
    _viewChanged();
}

void PdfView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    _errorLabel->fit();
    const QSize before = _viewportSize;
    _viewportSize = viewport()->size();
    if (!document() || before.isEmpty()) {
        _updateScrollBars();
        _viewChanged();
        return;
    }
    // A fitted page fits the new size; any other zoom stays. Either way the point that was in
    // the middle of the view is in the middle again.
    _finishZoom();
    const QPointF oldCentre(before.width() / 2.0, before.height() / 2.0);
    PageViewGeometry was = _geometry();
    was.viewport = before;
    const QPointF docPoint = (oldCentre - was.origin()) / _zoom;
    const double zoom = _fit == Fit::width ? _fitWidth() : _fit == Fit::page ? _fitPage() : _zoom;
    _zoomAbout(std::clamp(zoom, minZoom(), kMaxZoom), docPoint,
               QPointF(_viewportSize.width() / 2.0, _viewportSize.height() / 2.0));
}

void PdfView::_viewChanged() {
    viewport()->update();
    if (!document())
        return;
    _comments.follow();
    _updateCurrentPage();
    _updateOverlays();
    _updateThumb();
    _scheduleRequests();
}

void PdfView::_updateCurrentPage() {
    // The page being gone to is the current one until the move ends; a page shown alone is the
    // current one until the next is turned to.
    if (_navigationTarget || _paged())
        return;
    const std::optional<int> best = _geometry().mostVisiblePage();
    if (best != _currentPage) {
        _currentPage = best;
        _controller->reportCurrentPage(best);
    }
}

void PdfView::_updateThumb() {
    _thumb->setPageNumber(_currentPage);
    if (_paged()) {
        const int pages = document()->pageCount();
        _thumb->setPosition(pages > 1 && _currentPage ? double(*_currentPage - 1) / (pages - 1)
                                                      : 0.0);
        return;
    }
    const int max = verticalScrollBar()->maximum();
    _thumb->setPosition(max > 0 ? double(verticalScrollBar()->value()) / max : 0.0);
}

void PdfView::_updateOverlays() {
    if (_overlays.isEmpty() || !document())
        return;
    const QRectF view = viewport()->rect();
    _overlays.update(
        pagesIn(view.adjusted(0, -view.height(), 0, view.height())),
        [this](int page) { return document()->knownPage(page) != nullptr; },
        [this](int page) { return pageRectInView(page).toAlignedRect(); });
    _thumb->raise();
}

void PdfView::_scheduleRequests() {
    if (!_requestTimer.isActive())
        _requestTimer.start();
}

void PdfView::_requestPages() {
    if (!_session->renderService())
        return;
    // A zoom under way is planned where it ends: the pages in view then, at its last scale.
    const bool zooming = _zooming();
    const PageViewGeometry at =
        zooming ? _geometryAbout(_zoomTarget(), _zoomDocPoint, _zoomAnchor) : _geometry();
    PageRenderPlanner::Frame frame;
    frame.zoom = at.zoom;
    frame.devicePixelRatio = devicePixelRatioF();
    // The pages read ahead wait for the zoom's end: a step may yet change its scale, and they
    // would take the workers from the pages in view.
    frame.readAhead = zooming ? 0 : _session->renderService()->prefetchPages();
    frame.view = viewport()->rect();
    frame.visible = at.pagesIn(frame.view);
    // Where a move under way ends comes first: that is what the user is waiting for.
    frame.landing =
        zooming ? frame.view : frame.view.translated(_scroller->target() - QPointF(at.scroll));
    frame.destination = at.pagesIn(frame.landing);
    frame.pageRect = [&at](int page) { return at.pageRect(page); };
    const bool waitingForVisible = _planner.plan(frame);
    // Text, links and the rest of opening wait until the pages in view are shown: on a busy
    // machine they would slow the one thing the user is waiting for.
    if (waitingForVisible || isNavigating() || zooming)
        return;
    if (!frame.visible.isEmpty()) {
        _session->content()->keep(frame.visible.first() - 1, frame.visible.last() + 1);
        _comments.want(frame.visible.first(), frame.visible.last());
    }
    if (!_firstPagesShown) {
        _firstPagesShown = true;
        Q_EMIT firstPagesShown();
    }
}

void PdfView::_rendered(const PdfRenderResult& result) {
    StartupTrace::mark("first page rendered");
    _planner.rendered(result);
    // A file cut or replaced under the view gives failed or blank pages: say why, once.
    if (_error.isEmpty() && document()->fileChanged())
        _showError(tr("文件在打开后被修改或截断，请重新打开"));
    if (result.request.scale == _zoom)
        viewport()->update(pageRectInView(result.request.pageNumber).toAlignedRect());
    // Rendering read the page's size: overlays that waited for it can be made.
    if (!_overlays.has(result.request.pageNumber))
        _updateOverlays();
    // The last page in view arrived: what waited for it may start.
    if (result.request.priority == PdfRenderPriority::visible)
        _scheduleRequests();
}

void PdfView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), _background);
    if (!document())
        return; // the error label says why, if anything went wrong
    const PageBitmapPainter bitmaps(_planner, *_session->renderService());
    for (int page : pagesIn(QRectF(event->rect())))
        _paintPage(p, bitmaps, page, pageRectInView(page));
}

void PdfView::_paintPage(QPainter& p, const PageBitmapPainter& bitmaps, int page,
                         const QRectF& rect) {
    if (!bitmaps.paint(p, page, rect, viewport()->rect(), _zoom, devicePixelRatioF()))
        _placeholderPages.insert(page);
    else
        StartupTrace::mark("first page painted");

    // A page whose size is not read yet is not drawn on; it is repainted once it is rendered.
    const PdfPageGeometry* known = document()->knownPage(page);
    if (!known)
        return;
    const PdfPageGeometry& geometry = *known;
    for (const PagePainter& painter : std::as_const(_painters)) {
        p.save();
        painter(p, rect, geometry);
        p.restore();
    }
    _textSelection->paint(p, page, rect, geometry);
}

// ---- input ---------------------------------------------------------------------------------

void PdfView::wheelEvent(QWheelEvent* event) {
    if (!document())
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        // A step joins a zoom under way: it goes on from where that one ends.
        const double notches = event->angleDelta().y() / 120.0;
        setZoom(_zoomTarget() * std::pow(1.1, notches), event->position());
        event->accept();
        return;
    }
    _navigationTarget.reset();
    const QPoint pixels =
        event->pixelDelta().isNull() ? event->angleDelta() * 5 / 6 : event->pixelDelta();
    const bool sideways = event->modifiers() & Qt::ShiftModifier;
    // A wheel step moves at once, or joins a move under way so that none of it is lost.
    if (sideways) {
        _scroller->scrollBy(QPointF(-pixels.y(), 0), false);
    } else {
        if (pixels.x() != 0)
            _scroller->scrollBy(QPointF(-pixels.x(), 0), false);
        if (pixels.y() != 0)
            _navigator.scrollVertically(-pixels.y(), false, true);
    }
    event->accept();
}

void PdfView::keyPressEvent(QKeyEvent* event) {
    if (!document()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    _keys.press(event, *this);
}

bool PdfView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave)
        viewport()->unsetCursor();
    return QAbstractScrollArea::viewportEvent(event);
}

void PdfView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    _pressPos = event->position().toPoint();
    _dragged = false;
    _doubleClicked = false;
    _activeTool = nullptr;
    _links.press(*event);
    _comments.press(*event);
    if (!document())
        return;
    if (event->button() == Qt::LeftButton) {
        _scroller->stop();
        _navigationTarget.reset();
    }
    // Text takes a press near it; anywhere else the drag moves the document.
    for (ViewTool* tool : {static_cast<ViewTool*>(_textSelection), static_cast<ViewTool*>(&_pan)})
        if (tool->press(*event)) {
            _activeTool = tool;
            return;
        }
}

void PdfView::mouseMoveEvent(QMouseEvent* event) {
    if ((event->position().toPoint() - _pressPos).manhattanLength() >=
        QApplication::startDragDistance())
        _dragged = true;
    if (_activeTool)
        _activeTool->move(*event, _dragged);
    else if (!(event->buttons() & Qt::LeftButton))
        _showHoverCursor(event->position());
}

void PdfView::_showHoverCursor(QPointF point) {
    if (_links.linkAt(point) || _comments.commentAt(point))
        viewport()->setCursor(Qt::PointingHandCursor);
    else if (_textSelection->isNearText(point))
        viewport()->setCursor(Qt::IBeamCursor);
    else
        viewport()->unsetCursor();
}

void PdfView::mouseReleaseEvent(QMouseEvent* event) {
    if (ViewTool* tool = std::exchange(_activeTool, nullptr))
        tool->release(*event);
    if (event->button() != Qt::LeftButton)
        return;
    if (_dragged) {
        // Also after a pan: the selection moved with the pages.
        _textSelection->dragEnded();
        return;
    }
    // The release that ends a double click keeps the word it selected.
    if (_doubleClicked)
        return;
    // A click drops the selection and shows the comment, or follows the link, under it.
    clearSelection();
    if (!_comments.click(event->position()))
        _links.click(event->position());
}

bool PdfView::event(QEvent* event) {
    // Escape closes a comment's popup before any screen-wide use of the key.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && _comments.shown()) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            _comments.close();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

bool PdfView::focusNextPrevChild(bool next) {
    if (document() && _currentPage && hasFocus() && _comments.step(*_currentPage, next))
        return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool PdfView::closeComment() {
    const bool shown = _comments.shown() != nullptr;
    _comments.close();
    return shown;
}

void PdfView::showComment(const PdfComment& comment) {
    // The store read the page's size with its comments.
    const PdfPageGeometry* page =
        document() && comment.pageNumber >= 1 && comment.pageNumber <= document()->pageCount()
            ? document()->knownPage(comment.pageNumber)
            : nullptr;
    if (!page)
        return;
    const QRectF box = page->toPageUnits(comment.rect);
    const QRectF inView = page->unitsToView(box, pageRectInView(comment.pageNumber));
    if (!QRectF(viewport()->rect()).contains(inView)) {
        // A margin above the box leaves room to see what it is on.
        constexpr double kMargin = 48;
        const bool across = inView.left() < 0 || inView.right() > viewport()->width();
        _navigator.goToDestination(
            {comment.pageNumber,
             QPointF(across ? std::max(0.0, box.left() - kMargin) : std::nan(""),
                     std::max(0.0, box.top() - kMargin))});
    }
    _comments.show(comment);
}

void PdfView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!document() || event->button() != Qt::LeftButton)
        return;
    _doubleClicked = true;
    _textSelection->selectWordAt(event->position());
}
