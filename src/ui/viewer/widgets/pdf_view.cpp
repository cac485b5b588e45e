#include "ui/viewer/widgets/pdf_view.h"

#include "ui/viewer/vm/document_opening.h"
#include "ui/viewer/vm/page_anchor.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/page_size_loader.h"
#include "ui/viewer/widgets/cross_fade.h"
#include "ui/viewer/widgets/link_confirm_dialog.h"
#include "ui/viewer/widgets/scroll_thumb.h"
#include "ui/viewer/widgets/smooth_scroller.h"
#include "utils/work_pool.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QtConcurrent>

#include <cmath>

namespace {

constexpr int kArrowStep = 25;
// A press this close to text (in view pixels) starts a selection rather than a pan.
constexpr double kTextReach = 4;
// A move to a place more than this many view heights away jumps instead of sliding.
constexpr double kLongJumpScreens = 3.0;
const QColor kSelection(0x4D, 0x90, 0xFE, 90);

void paintShadow(QPainter& p, const QRectF& page) {
    // Black at 12 %, 2 below the page, blurred over about 10 pixels.
    p.setPen(Qt::NoPen);
    constexpr int kSteps = 5;
    for (int i = kSteps; i >= 1; --i) {
        const qreal spread = i * 2.0;
        p.setBrush(QColor(0, 0, 0, int(255 * 0.12 / kSteps)));
        p.drawRoundedRect(
            page.translated(0, 2).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
            spread, spread);
    }
}

} // namespace

PdfView::PdfView(PdfViewController* controller, QWidget* parent)
    : QAbstractScrollArea(parent)
    , _controller(controller)
    , _background(0xFFF8F8F8u)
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
    , _planner(quintptr(this))
    , _thumb(new ScrollThumb(viewport())) {
    setFrameShape(QFrame::NoFrame);
    _errorLabel = new QLabel(viewport());
    _errorLabel->setAlignment(Qt::AlignCenter);
    _errorLabel->setWordWrap(true);
    _errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _errorLabel->setStyleSheet(QStringLiteral("color:#393939; font-size:15px;"));
    _errorLabel->hide();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The page-number thumb is the vertical scroll control.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kArrowStep);
    horizontalScrollBar()->setSingleStep(kArrowStep);
    _controller->attach(this);

    connect(_scroller, &SmoothScroller::moved, this, [this](QPointF p) {
        horizontalScrollBar()->setValue(qRound(p.x()));
        verticalScrollBar()->setValue(qRound(p.y()));
    });
    connect(_scroller, &SmoothScroller::finished, this, [this] {
        _navigationTarget.reset();
        _viewChanged();
    });
    _zoomAnimation->setDuration(200);
    _zoomAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(_zoomAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _applyZoom(v.toDouble(), _zoomAnchor); });
    connect(_zoomAnimation, &QVariantAnimation::finished, this, &PdfView::_scheduleRequests);

    _requestTimer.setSingleShot(true);
    _requestTimer.setInterval(0);
    connect(&_requestTimer, &QTimer::timeout, this, &PdfView::_requestPages);
    connect(&_loading, &QFutureWatcherBase::finished, this, &PdfView::_documentLoaded);
    connect(_thumb, &ScrollThumb::dragged, this, [this](double fraction) {
        _scroller->stop();
        if (_paged()) {
            _goToPage(1 + qRound(fraction * (_document->pageCount() - 1)), false);
            return;
        }
        verticalScrollBar()->setValue(qRound(fraction * verticalScrollBar()->maximum()));
    });
    _urlHandler = [this](const QString& url) { openUrlAfterAsking(url); };
    connect(this, &PdfView::selectionFinished, this, &PdfView::_offerPrimarySelection);
}

void PdfView::openUrlAfterAsking(const QString& url) {
    LinkConfirmDialog dialog(url, this);
    if (dialog.exec() == QDialog::Accepted)
        QDesktopServices::openUrl(QUrl(url));
}

PdfView::~PdfView() {
    _controller->detach(this);
    // Closing never waits for the engine: what still runs on this document stops by itself, and
    // an open still under way is dropped when it ends.
    if (_document)
        _document->abort();
}

void PdfView::openDocument(const QString& path, int initialPage, const QString& password) {
    _initialPage = std::max(1, initialPage);
    _showError({});
    _loading.setFuture(
        QtConcurrent::run(workPool(), [path, password, initialPage = _initialPage]() -> Opened {
            try {
                return {openForReading(path, password, initialPage), {}, PdfError::Kind::other};
            } catch (const PdfError& e) {
                return {nullptr, e.message(), e.kind()};
            } catch (const std::exception& e) {
                return {nullptr, QString::fromUtf8(e.what()), PdfError::Kind::other};
            }
        }));
}

void PdfView::_showError(const QString& text) {
    _error = text;
    _errorLabel->setText(text.isEmpty() ? QString() : tr("无法显示此文档\n\n%1").arg(text));
    _errorLabel->setGeometry(viewport()->rect().adjusted(40, 40, -40, -40));
    _errorLabel->setVisible(!text.isEmpty());
    _errorLabel->raise();
    viewport()->update();
}

void PdfView::_documentLoaded() {
    const Opened opened = _loading.result();
    _document = opened.document;
    if (!_document) {
        _showError(opened.error.isEmpty() ? tr("无法打开文档") : opened.error);
        const bool locked = opened.kind == PdfError::Kind::passwordProtected ||
                            opened.kind == PdfError::Kind::wrongPassword;
        if (locked)
            Q_EMIT passwordRequired(opened.kind == PdfError::Kind::wrongPassword);
        Q_EMIT documentFailed(_error);
        return;
    }
    _firstPagesShown = false;
    _renderService = std::make_unique<PdfRenderService>(_document, _renderOptions);
    _planner.setService(_renderService.get());
    connect(_renderService.get(), &PdfRenderService::rendered, this, &PdfView::_rendered);
    connect(_renderService.get(), &PdfRenderService::prefetchPagesChanged, this,
            &PdfView::_scheduleRequests);
    connect(_renderService.get(), &PdfRenderService::pageColoursChanged, this, [this] {
        _planner.restart();
        _requestPages();
        viewport()->update();
    });
    _content = new PageContentLoader(_document, this);
    connect(_content, &PageContentLoader::loaded, this, [this] { viewport()->update(); });
    delete _sizes;
    _sizes = new PageSizeLoader(_document, this);
    connect(_sizes, &PageSizeLoader::loaded, this, &PdfView::_sizesLoaded);
    connect(this, &PdfView::firstPagesShown, _sizes, &PageSizeLoader::load);
    _relayout();
    // Page 1 is 100 pixels narrower than the view, or one page fits it when pages are shown one
    // at a time.
    const double first = _document->pageSize(1).width();
    const double usual = _paged() ? _fitPage() : (viewport()->width() - 100.0) / first;
    const double initialZoom = std::clamp(usual * _initialZoomFactor, minZoom(), kMaxZoom);
    _applyZoom(initialZoom, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
    _fit = _fitOf(initialZoom);
    _controller->reportDocument(_document, _renderService.get(), _sizes);
    _goToPage(_initialPage, false);
    // The first page is asked for now, not after the first paint of the view.
    _requestPages();
    Q_EMIT documentOpened();
}

void PdfView::setRenderCacheBytes(qint64 bytes) {
    _renderOptions.cacheBytes = bytes;
    if (_renderService)
        _renderService->setCacheBudgetBytes(bytes);
}

void PdfView::setPrefetchPages(int pages) {
    _renderOptions.prefetchPages = pages;
    if (_renderService)
        _renderService->setPrefetchPages(pages);
}

void PdfView::setPageColours(const PdfPageColours& colours) {
    _renderOptions.pageColours = colours;
    if (_renderService)
        _renderService->setPageColours(colours);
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
    if (!_document)
        return;
    _finishZoom();
    _relayout();
    // Pages shown one at a time start fitted to the view.
    if (_paged() && !wasPaged) {
        _fit = Fit::page;
        _zoomAbout(std::clamp(_fitPage(), minZoom(), kMaxZoom), QPointF(), QPointF());
    }
    if (page)
        _goToPage(*page, false);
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
    _overlayFactories << std::move(factory);
    _updateOverlays();
}

void PdfView::_relayout() {
    if (!_document)
        return;
    _layout = layoutPages(_sizes->sizes(), _doublePage);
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

double PdfView::_fitWidth() const {
    if (_layout.documentSize.isEmpty())
        return 1.0;
    return viewport()->width() / _layout.documentSize.width();
}

double PdfView::_fitPage() const {
    if (!_document)
        return 1.0;
    double tallest = 0;
    for (const QRectF& r : _layout.pageRects)
        tallest = std::max(tallest, r.height());
    return std::min(_fitWidth(), viewport()->height() / (tallest + 16));
}

double PdfView::minZoom() const {
    // Fit scales above the top stop (a tiny page in a big window) do not lower the top.
    return _document ? std::min({_fitPage(), _fitWidth(), kMaxZoom}) : 0.1;
}

QList<double> PdfView::zoomStops() const {
    return ::zoomStops(_fitPage(), _fitWidth(), kMaxZoom);
}

void PdfView::_updateScrollBars() {
    const QSizeF doc = _layout.documentSize * _zoom;
    const QSize view = viewport()->size();
    if (_paged() && _currentPage) {
        const auto [top, bottom] =
            singlePageScrollRange(_layout.pageRects[*_currentPage - 1], _zoom, view.height());
        verticalScrollBar()->setRange(top, bottom);
    } else {
        verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(doc.height())) - view.height()));
    }
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(doc.width())) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

QPointF PdfView::_origin() const {
    return _originIn(viewport()->width());
}

QPointF PdfView::_originIn(int viewWidth) const {
    const double docWidth = _layout.documentSize.width() * _zoom;
    const double x =
        docWidth < viewWidth ? (viewWidth - docWidth) / 2 : -horizontalScrollBar()->value();
    return {x, double(-verticalScrollBar()->value())};
}

PdfView::Fit PdfView::_fitOf(double zoom) const {
    auto same = [zoom](double fit) { return std::abs(zoom - fit) <= 1e-6 * fit; };
    if (same(_fitWidth()))
        return Fit::width;
    return same(_fitPage()) ? Fit::page : Fit::none;
}

QRectF PdfView::pageRectInView(int pageNumber) const {
    if (pageNumber < 1 || pageNumber > _layout.pageRects.size())
        return {};
    const QRectF r = _layout.pageRects[pageNumber - 1];
    return QRectF(_origin() + r.topLeft() * _zoom, r.size() * _zoom);
}

QList<int> PdfView::_pagesIn(const QRectF& area) const {
    QList<int> pages;
    // Pages are ordered top to bottom: a binary search finds the first that may reach the area.
    const double top = (area.top() - _origin().y()) / _zoom;
    const auto& rects = _layout.pageRects;
    auto it = std::lower_bound(rects.begin(), rects.end(), top,
                               [](const QRectF& r, double y) { return r.bottom() < y - 1000; });
    for (int i = int(it - rects.begin()); i < rects.size(); ++i) {
        const QRectF r = pageRectInView(i + 1);
        if (r.top() > area.bottom())
            break;
        // One page at a time: its neighbours stay out of sight even where they would show.
        if (r.intersects(area) && (!_paged() || _currentPage == i + 1))
            pages << i + 1;
    }
    return pages;
}

std::optional<std::pair<int, QPointF>> PdfView::pageAt(QPointF point) const {
    if (!_document)
        return std::nullopt;
    for (int page : _pagesIn(QRectF(point - QPointF(1, 1), QSizeF(2, 2)))) {
        const QRectF rect = pageRectInView(page);
        const PdfPageGeometry* known = _document->knownPage(page);
        if (known && rect.contains(point))
            return std::make_pair(page, known->viewToUnits(point, rect));
    }
    return std::nullopt;
}

void PdfView::setZoom(double zoom, std::optional<QPointF> anchor) {
    if (!_document)
        return;
    _zoomAnchor = anchor.value_or(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
    // A zoom keeps the point under the anchor still, so a scroll still under way ends here.
    _scroller->stop();
    _navigationTarget.reset();
    _zoomAnimation->stop();
    _zoomAnimation->setStartValue(_zoom);
    _zoomAnimation->setEndValue(std::clamp(zoom, minZoom(), kMaxZoom));
    _fit = _fitOf(_zoomAnimation->endValue().toDouble());
    _zoomAnimation->start();
    _controller->reportZoom(_zoomAnimation->endValue().toDouble());
}

void PdfView::_applyZoom(double zoom, QPointF anchor) {
    _zoomAbout(zoom, (anchor - _origin()) / _zoom, anchor);
}

void PdfView::_zoomAbout(double zoom, QPointF docPoint, QPointF anchor) {
    _zoom = zoom;
    _updateScrollBars();
    horizontalScrollBar()->setValue(qRound(docPoint.x() * _zoom - anchor.x()));
    verticalScrollBar()->setValue(qRound(docPoint.y() * _zoom - anchor.y()));
    if (_zoomAnimation->state() != QAbstractAnimation::Running)
        _controller->reportZoom(_zoom);
    _viewChanged();
}

void PdfView::goToPage(int pageNumber) {
    if (_pageTurn == PageTurn::fade && _document)
        CrossFade::start(viewport());
    _goToPage(pageNumber, _pageTurn == PageTurn::slide);
}

void PdfView::_finishZoom() {
    if (_zoomAnimation->state() != QAbstractAnimation::Running)
        return;
    const double target = _zoomAnimation->endValue().toDouble();
    _zoomAnimation->stop();
    _applyZoom(target, _zoomAnchor);
    _controller->reportZoom(_zoom);
    _scheduleRequests();
}

void PdfView::_goToPage(int pageNumber, bool animated) {
    if (!_document)
        return;
    // Where a page lies depends on the zoom: a zoom still under way ends first.
    _finishZoom();
    const int page = std::clamp(pageNumber, 1, _document->pageCount());
    const QRectF r = _layout.pageRects[page - 1];
    double y = r.top() * _zoom;
    if (page == _document->pageCount())
        y = r.bottom() * _zoom - viewport()->height();
    if (_paged()) {
        // The page is the whole scroll range: it is shown from its top, without a slide.
        _currentPage = page;
        _updateScrollBars();
        y = verticalScrollBar()->minimum();
        animated = false;
    }
    // Sideways only as far as needed to show the page (the right one of a row of two).
    double x = horizontalScrollBar()->value();
    const double left = (r.left() - 8) * _zoom, right = (r.right() + 8) * _zoom;
    if (right - x > viewport()->width())
        x = right - viewport()->width();
    if (left < x)
        x = left;
    _currentPage = page;
    _controller->reportCurrentPage(page);
    if (animated)
        _navigationTarget = page;
    _scrollTo(QPointF(x, y), animated);
    _viewChanged();
}

void PdfView::goToDestination(const PdfDestination& destination) {
    if (!_document)
        return;
    _finishZoom();
    const int page = std::clamp(destination.pageNumber, 1, _document->pageCount());
    if (!destination.hasY()) {
        goToPage(page);
        return;
    }
    const QRectF r = _layout.pageRects[page - 1];
    _currentPage = page;
    _controller->reportCurrentPage(page);
    if (_paged()) {
        _updateScrollBars();
        const double x = destination.hasX() ? (r.left() + destination.point.x()) * _zoom - 8
                                            : horizontalScrollBar()->value();
        _scrollTo(QPointF(x, (r.top() + destination.point.y()) * _zoom), false);
        _viewChanged();
        return;
    }
    _navigationTarget = page;
    const double x = destination.hasX() ? (r.left() + destination.point.x()) * _zoom - 8
                                        : horizontalScrollBar()->value();
    _scrollTo(QPointF(x, (r.top() + destination.point.y()) * _zoom), true);
}

std::optional<PdfDestination> PdfView::position() const {
    if (!_document || !_currentPage)
        return std::nullopt;
    const double top = verticalScrollBar()->value() / _zoom;
    return PdfDestination{*_currentPage,
                          QPointF(std::nan(""), top - _layout.pageRects[*_currentPage - 1].top())};
}

bool PdfView::isNavigating() const {
    return _scroller->isRunning();
}

void PdfView::_scrollTo(QPointF target, bool animated) {
    // A long jump lands at once: a slide through the pages between would only delay the page
    // the user asked for.
    const double distance = std::abs(target.y() - verticalScrollBar()->value());
    if (animated && distance <= kLongJumpScreens * viewport()->height()) {
        _scroller->scrollTo(target, true);
        return;
    }
    _navigationTarget.reset();
    _scroller->scrollTo(target, false);
}

void PdfView::scrollContentsBy(int, int) {
    _viewChanged();
}

void PdfView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    _errorLabel->setGeometry(viewport()->rect().adjusted(40, 40, -40, -40));
    const QSize before = _viewportSize;
    _viewportSize = viewport()->size();
    if (!_document || before.isEmpty()) {
        _updateScrollBars();
        _viewChanged();
        return;
    }
    // A fitted page fits the new size; any other zoom stays. Either way the point that was in
    // the middle of the view is in the middle again.
    _finishZoom();
    const QPointF oldCentre(before.width() / 2.0, before.height() / 2.0);
    const QPointF docPoint = (oldCentre - _originIn(before.width())) / _zoom;
    const double zoom = _fit == Fit::width ? _fitWidth() : _fit == Fit::page ? _fitPage() : _zoom;
    _zoomAbout(std::clamp(zoom, minZoom(), kMaxZoom), docPoint,
               QPointF(_viewportSize.width() / 2.0, _viewportSize.height() / 2.0));
}

void PdfView::_viewChanged() {
    viewport()->update();
    if (!_document)
        return;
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
    std::optional<int> best;
    double bestArea = 0;
    const QRectF view = viewport()->rect();
    for (int page : _pagesIn(view)) {
        const QRectF visible = pageRectInView(page).intersected(view);
        const double area = visible.width() * visible.height();
        if (area > bestArea + 0.5) {
            bestArea = area;
            best = page;
        }
    }
    if (best != _currentPage) {
        _currentPage = best;
        _controller->reportCurrentPage(best);
    }
}

void PdfView::_updateThumb() {
    _thumb->setPageNumber(_currentPage);
    if (_paged()) {
        const int pages = _document->pageCount();
        _thumb->setPosition(pages > 1 && _currentPage ? double(*_currentPage - 1) / (pages - 1)
                                                      : 0.0);
        return;
    }
    const int max = verticalScrollBar()->maximum();
    _thumb->setPosition(max > 0 ? double(verticalScrollBar()->value()) / max : 0.0);
}

void PdfView::_scrollVertically(double dy, bool animated, bool wheel) {
    if (_paged() && _currentPage) {
        const QScrollBar* bar = verticalScrollBar();
        const double target = _scroller->target().y();
        const int turn = wheel ? _flipper.wheelStep(target, dy, bar->minimum(), bar->maximum())
                               : _flipper.keyStep(target, dy, bar->minimum(), bar->maximum());
        if (turn != 0) {
            _turnPage(turn);
            return;
        }
    }
    _scroller->scrollBy(QPointF(0, dy), animated);
}

void PdfView::_turnPage(int step) {
    const int page = *_currentPage + step;
    if (page < 1 || page > _document->pageCount())
        return;
    goToPage(page);
    // A page gone back to is read on from its end.
    if (step < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void PdfView::_updateOverlays() {
    if (_overlayFactories.isEmpty() || !_document)
        return;
    const QRectF view = viewport()->rect();
    const QList<int> near = _pagesIn(view.adjusted(0, -view.height(), 0, view.height()));
    for (auto it = _overlays.begin(); it != _overlays.end();) {
        if (near.contains(it.key())) {
            ++it;
            continue;
        }
        for (const QPointer<QWidget>& w : it.value())
            delete w.data();
        it = _overlays.erase(it);
    }
    for (int page : near) {
        // Overlays are made for the page's real size; it is there once the page is rendered.
        if (!_document->knownPage(page))
            continue;
        QList<QPointer<QWidget>>& stack = _overlays[page];
        if (stack.isEmpty())
            for (const OverlayFactory& make : std::as_const(_overlayFactories))
                if (QWidget* w = make(page, viewport())) {
                    stack << w;
                    w->show();
                }
        const QRect rect = pageRectInView(page).toAlignedRect();
        for (const QPointer<QWidget>& w : std::as_const(stack))
            if (w)
                w->setGeometry(rect);
        for (const QPointer<QWidget>& w : std::as_const(stack))
            if (w)
                w->raise();
    }
    _thumb->raise();
}

void PdfView::_scheduleRequests() {
    if (!_requestTimer.isActive())
        _requestTimer.start();
}

void PdfView::_requestPages() {
    if (!_renderService || _zoomAnimation->state() == QAbstractAnimation::Running)
        return;
    PageRenderPlanner::Frame frame;
    frame.zoom = _zoom;
    frame.devicePixelRatio = devicePixelRatioF();
    frame.readAhead = _renderService->prefetchPages();
    frame.view = viewport()->rect();
    frame.visible = _pagesIn(frame.view);
    // Where a move under way ends comes first: that is what the user is waiting for.
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    frame.landing = frame.view.translated(_scroller->target() - scroll);
    frame.destination = _pagesIn(frame.landing);
    frame.pageRect = [this](int page) { return pageRectInView(page); };
    const bool waitingForVisible = _planner.plan(frame);
    // Text, links and the rest of opening wait until the pages in view are shown: on a busy
    // machine they would slow the one thing the user is waiting for.
    if (waitingForVisible || isNavigating())
        return;
    if (!frame.visible.isEmpty())
        _content->keep(frame.visible.first() - 1, frame.visible.last() + 1);
    if (!_firstPagesShown) {
        _firstPagesShown = true;
        Q_EMIT firstPagesShown();
    }
}

void PdfView::_rendered(const PdfRenderResult& result) {
    _planner.rendered(result);
    // A file cut or replaced under the view gives failed or blank pages: say why, once.
    if (_error.isEmpty() && _document->fileChanged())
        _showError(tr("文件在打开后被修改或截断，请重新打开"));
    if (result.request.scale == _zoom)
        viewport()->update(pageRectInView(result.request.pageNumber).toAlignedRect());
    // Rendering read the page's size: overlays that waited for it can be made.
    if (!_overlays.contains(result.request.pageNumber))
        _updateOverlays();
    // The last page in view arrived: what waited for it may start.
    if (result.request.priority == PdfRenderPriority::visible)
        _scheduleRequests();
}

void PdfView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), _background);
    if (!_document)
        return; // the error label says why, if anything went wrong
    for (int page : _pagesIn(QRectF(event->rect())))
        _paintPage(p, page, pageRectInView(page));
}

void PdfView::_paintPage(QPainter& p, int page, const QRectF& rect) {
    p.setRenderHint(QPainter::Antialiasing);
    paintShadow(p, rect);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    bool sharp = true;
    const double dpr = devicePixelRatioF();
    const QList<QRect> tiles = PageRenderPlanner::tilesFor(rect, viewport()->rect(), dpr);
    const bool whole = PageRenderPlanner::isWhole(tiles);
    const QImage exact =
        whole ? _renderService->cachedImage(_planner.requestFor(page, QRect(), _zoom, dpr))
              : QImage();
    if (!exact.isNull()) {
        p.drawImage(rect, exact);
    } else {
        p.fillRect(rect, Qt::white);
        // While the page is rendered at this zoom, its best earlier bitmap stands in for it.
        const QImage stand = _renderService->bestCachedImage(page);
        if (!stand.isNull())
            p.drawImage(rect, stand);
        sharp = whole ? false : sharp;
        for (const QRect& tile : whole ? QList<QRect>() : tiles) {
            const QImage image =
                _renderService->cachedImage(_planner.requestFor(page, tile, _zoom, dpr));
            if (image.isNull()) {
                sharp = false;
                continue;
            }
            p.drawImage(
                QRectF(rect.topLeft() + QPointF(tile.topLeft()) / dpr, QSizeF(tile.size()) / dpr),
                image);
        }
    }
    if (!sharp)
        _placeholderPages.insert(page);
    if (_planner.failedPages().contains(page)) {
        p.setPen(QColor(0xFF8E8E93u));
        p.drawText(rect, Qt::AlignCenter, tr("此页无法显示"));
    }

    // A page whose size is not read yet is not drawn on; it is repainted once it is rendered.
    const PdfPageGeometry* known = _document->knownPage(page);
    if (!known)
        return;
    const PdfPageGeometry& geometry = *known;
    for (const PagePainter& painter : std::as_const(_painters)) {
        p.save();
        painter(p, rect, geometry);
        p.restore();
    }
    for (const PageTextRanges& selected : std::as_const(_selection)) {
        if (selected.pageNumber != page)
            continue;
        const auto text = _content->text(page);
        if (!text)
            continue;
        for (const TextRange& range : selected.ranges)
            for (const QRectF& r : text->rangeRects(range))
                p.fillRect(geometry.unitsToView(r, rect), kSelection);
    }
}

// ---- input ---------------------------------------------------------------------------------

void PdfView::wheelEvent(QWheelEvent* event) {
    if (!_document)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        const double notches = event->angleDelta().y() / 120.0;
        _zoomAnimation->stop();
        _applyZoom(std::clamp(_zoom * std::pow(1.1, notches), minZoom(), kMaxZoom),
                   event->position());
        _fit = _fitOf(_zoom);
        _controller->reportZoom(_zoom);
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
            _scrollVertically(-pixels.y(), false, true);
    }
    event->accept();
}

void PdfView::keyPressEvent(QKeyEvent* event) {
    if (!_document) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    using Action = PdfViewKeys::Action;
    const Action action = _keys.actionFor(event);
    if (action == Action::copy) {
        const QString text = selectedText();
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    const double page = viewport()->height() - kArrowStep;
    _navigationTarget.reset();
    // Steps add up: a press while the last one is still moving goes on from where it will end.
    switch (action) {
    case Action::nextScreen:
        _scrollVertically(page, true);
        break;
    case Action::previousScreen:
        _scrollVertically(-page, true);
        break;
    case Action::nextPage:
    case Action::previousPage: {
        const int step = action == Action::nextPage ? 1 : -1;
        // With nothing to scroll sideways the keys turn pages, as in any reader.
        if (horizontalScrollBar()->maximum() == 0)
            Q_EMIT pageTurnRequested(step);
        else
            _scroller->scrollBy(QPointF(step * kArrowStep, 0), false);
        break;
    }
    case Action::firstPage:
        goToPage(1);
        break;
    case Action::lastPage:
        goToPage(_document->pageCount());
        break;
    case Action::zoomIn:
        _controller->zoomUp();
        break;
    case Action::zoomOut:
        _controller->zoomDown();
        break;
    case Action::lineDown:
        _scrollVertically(kArrowStep, false);
        break;
    case Action::lineUp:
        _scrollVertically(-kArrowStep, false);
        break;
    case Action::clearSelection:
        clearSelection();
        break;
    case Action::copy:
    case Action::none:
        // Not the scroll area's own handling: a navigation key the user unbound does nothing.
        event->ignore();
        break;
    }
}

std::optional<PdfLink> PdfView::_linkAt(QPointF point) const {
    const auto hit = pageAt(point);
    if (!hit || !_content)
        return std::nullopt;
    for (const PdfLink& link : _content->links(hit->first))
        if (link.rect.contains(hit->second))
            return link;
    return std::nullopt;
}

void PdfView::_activateLink(const PdfLink& link) {
    if (!link.url.isEmpty())
        _urlHandler(link.url);
    else if (link.destination)
        _controller->jumpToDestination(*link.destination);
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
    _pressedLink.reset();
    _selectionAnchor.reset();
    if (!_document)
        return;
    if (event->button() == Qt::MiddleButton) {
        _panning = true;
        _panFrom = _pressPos;
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    _scroller->stop();
    _navigationTarget.reset();
    _pressedLink = _linkAt(event->position());
    const auto hit = pageAt(event->position());
    if (hit && _isNearText(hit->first, hit->second)) {
        _selectionAnchor = PdfTextPoint{hit->first, hit->second};
        return;
    }
    // Not on text: the drag moves the document.
    _panning = true;
    _panFrom = _pressPos;
}

void PdfView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if ((pos - _pressPos).manhattanLength() >= QApplication::startDragDistance())
        _dragged = true;
    if (_panning) {
        const QPoint delta = pos - _panFrom;
        _panFrom = pos;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        return;
    }
    if (_selectionAnchor && (event->buttons() & Qt::LeftButton) && _dragged) {
        // Past the top or bottom edge the document follows the pointer.
        if (pos.y() < 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + pos.y());
        else if (pos.y() > viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + pos.y() -
                                          viewport()->height());
        const QPointF clamped(
            std::clamp(event->position().x(), 0.0, double(viewport()->width() - 1)),
            std::clamp(event->position().y(), 0.0, double(viewport()->height() - 1)));
        // Between pages, the nearest page below or above takes the point.
        std::optional<std::pair<int, QPointF>> hit = pageAt(clamped);
        if (!hit) {
            double bestDistance = std::numeric_limits<double>::max();
            for (int page : _pagesIn(viewport()->rect())) {
                const QRectF r = pageRectInView(page);
                const QPointF inside(std::clamp(clamped.x(), r.left(), r.right() - 0.01),
                                     std::clamp(clamped.y(), r.top(), r.bottom() - 0.01));
                const double d = QLineF(inside, clamped).length();
                if (d < bestDistance) {
                    bestDistance = d;
                    hit = std::make_pair(page, _document->page(page).viewToUnits(inside, r));
                }
            }
        }
        if (hit)
            selectBetween(*_selectionAnchor, PdfTextPoint{hit->first, hit->second});
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        const auto hit = pageAt(event->position());
        if (_linkAt(event->position()))
            viewport()->setCursor(Qt::PointingHandCursor);
        else if (hit && _isNearText(hit->first, hit->second))
            viewport()->setCursor(Qt::IBeamCursor);
        else
            viewport()->unsetCursor();
    }
}

void PdfView::mouseReleaseEvent(QMouseEvent* event) {
    if (_panning) {
        _panning = false;
        viewport()->unsetCursor();
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (!_dragged) {
        const std::optional<PdfLink> link = _pressedLink;
        _pressedLink.reset();
        clearSelection();
        if (link && _linkAt(event->position()))
            _activateLink(*link);
        return;
    }
    if (!_selection.isEmpty()) {
        QRectF bounds;
        for (const PageTextRanges& selected : std::as_const(_selection)) {
            const auto text = _content->text(selected.pageNumber);
            if (!text)
                continue;
            const QRectF page = pageRectInView(selected.pageNumber);
            for (const TextRange& range : selected.ranges)
                if (const auto r = text->rangeBounds(range))
                    bounds |= _document->page(selected.pageNumber).unitsToView(*r, page);
        }
        Q_EMIT selectionFinished(bounds.toAlignedRect());
    }
}

void PdfView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!_document || event->button() != Qt::LeftButton)
        return;
    const auto hit = pageAt(event->position());
    const auto text = hit ? _content->text(hit->first) : nullptr;
    if (!text)
        return;
    const TextRange word = text->wordRangeAt(hit->second);
    if (word.end <= word.start)
        return;
    _setSelection({PageTextRanges{hit->first, text->text(), {word}, text}});
    if (const auto r = text->rangeBounds(word))
        Q_EMIT selectionFinished(_document->page(hit->first)
                                     .unitsToView(*r, pageRectInView(hit->first))
                                     .toAlignedRect());
}

// ---- selection -----------------------------------------------------------------------------

bool PdfView::_isNearText(int page, QPointF units) const {
    const auto text = _content ? _content->text(page) : nullptr;
    return text && text->isNearText(units, kTextReach / _zoom);
}

void PdfView::_offerPrimarySelection() const {
    // X11 and Wayland paste the last selected text with the middle button.
    QClipboard* clipboard = QApplication::clipboard();
    const QString text = selectedText();
    if (clipboard->supportsSelection() && !text.isEmpty())
        clipboard->setText(text, QClipboard::Selection);
}

void PdfView::selectBetween(const PdfTextPoint& from, const PdfTextPoint& to) {
    _setSelection(selectText(from, to, [this](int page) { return _content->text(page); }));
}

void PdfView::_setSelection(const QList<PageTextRanges>& selection) {
    auto same = [](const QList<PageTextRanges>& a, const QList<PageTextRanges>& b) {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (a[i].pageNumber != b[i].pageNumber || a[i].ranges != b[i].ranges)
                return false;
        return true;
    };
    if (same(selection, _selection))
        return;
    _selection = selection;
    viewport()->update();
    Q_EMIT selectionChanged(_selection);
}

void PdfView::clearSelection() {
    _setSelection({});
}

QString PdfView::selectedText() const {
    QStringList parts;
    for (const PageTextRanges& selected : _selection)
        parts << selected.selectedText();
    return parts.join('\n');
}
