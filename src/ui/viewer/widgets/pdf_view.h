#pragma once

#include "pdf/page_text_ranges.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_match_painter.h"
#include "pdf/pdf_render_service.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/vm/page_layout.h"
#include "ui/viewer/vm/page_render_planner.h"
#include "ui/viewer/vm/page_view_geometry.h"
#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/comment_follower.h"
#include "ui/viewer/widgets/link_follower.h"
#include "ui/viewer/widgets/page_navigator.h"
#include "ui/viewer/widgets/page_overlays.h"
#include "ui/viewer/widgets/pan_tool.h"
#include "ui/viewer/widgets/pdf_view_keys.h"
#include "ui/viewer/widgets/text_selection_tool.h"

#include <QAbstractScrollArea>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class PageContentLoader;
class PageBitmapPainter;
class QVariantAnimation;
class ScrollThumb;
class SmoothScroller;
class ViewErrorLabel;

// A scrolling view of one PDF document: the pages laid out one or two per row, rendered by the
// engine's render service on worker threads, with zoom, smooth navigation, links, desktop-style
// text selection and a page-number thumb. The UI thread never waits for the engine: a page that
// is not rendered yet shows its previous bitmap scaled, or blank paper.
//
// Later layers stack onto each page through paint callbacks (run in order after the page image)
// and overlay widgets (made for the pages near the view, stacked in order).
class PdfView : public QAbstractScrollArea, public PdfViewController::View {
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 8.0;

    using PagePainter = PdfPagePainter;
    using OverlayFactory = PageOverlays::Factory;
    // Decides what a link does; the default asks before opening a web address.
    using UrlHandler = LinkFollower::UrlHandler;

    // Shows the document of `session`, which outlives the view; without one the view keeps a
    // session of its own.
    explicit PdfView(PdfViewController* controller, QWidget* parent = nullptr,
                     DocumentSession* session = nullptr);
    ~PdfView() override;

    // Opens the file off the UI thread and shows it at `initialPage` (below 1 means page 1).
    // An encrypted file needs its `password`; without the right one, passwordRequired() asks.
    void openDocument(const QString& path, int initialPage, const QString& password = {});
    const std::shared_ptr<PdfDocument>& document() const { return _session->document(); }
    // Why the document cannot be shown (it failed to open, or the file changed under it); empty
    // while loading or while all is well. Shown over the view, and readable by screen readers.
    const QString& errorText() const { return _error; }
    // Pages whose rendering failed (damaged, or stopped by the engine's limits); they show
    // "此页无法显示".
    const QSet<int>& failedPages() const { return _planner.failedPages(); }
    bool isLoading() const { return _session->isOpening(); }

    void setDoublePageMode(bool on);
    bool isDoublePageMode() const { return _doublePage; }
    // One page at a time, fitted to the view: scrolling stops at the page's ends and a step past
    // an end turns to the next or previous page. Double-page mode, when on, takes precedence.
    void setSinglePageMode(bool on);
    bool isSinglePageMode() const { return _singlePage; }
    // The colour around the pages; the theme sets it, and again when it changes.
    void setBackground(const QColor& color);
    // The byte budget of the rendered bitmaps and how many pages before and after the visible
    // ones are rendered ahead; both apply at once and to the documents opened later.
    void setRenderCacheBytes(qint64 bytes) { _session->setRenderCacheBytes(bytes); }
    void setPrefetchPages(int pages) { _session->setPrefetchPages(pages); }
    // The colours pages are drawn in; the pages in view are drawn again at once.
    void setPageColours(const PdfPageColours& colours) { _session->setPageColours(colours); }
    // The opening zoom relative to the usual one (page 1 100 pixels narrower than the view);
    // takes effect for the next document opened.
    void setInitialZoomFactor(double factor) { _initialZoomFactor = factor; }
    // How goToPage moves: scrolling there, fading to the new place, or jumping.
    enum class PageTurn { slide, fade, none };
    void setPageTurn(PageTurn turn) { _pageTurn = turn; }

    void addPagePainter(PagePainter painter) { _painters << std::move(painter); }
    void addPageOverlay(OverlayFactory factory);
    void setUrlHandler(UrlHandler handler) { _links.setUrlHandler(std::move(handler)); }

    double zoom() const { return _zoom; }
    double minZoom() const;
    // The page's rectangle in viewport pixels at the current zoom and scroll.
    QRectF pageRectInView(int pageNumber) const;
    // The page under a viewport point and the point in that page's units.
    std::optional<std::pair<int, QPointF>> pageAt(QPointF viewportPoint) const;
    // The pages that reach into a viewport rectangle, top to bottom.
    QList<int> pagesIn(const QRectF& viewportRect) const;
    std::optional<int> currentPage() const { return _currentPage; }
    PdfRenderService* renderService() const { return _session->renderService(); }
    PageContentLoader* contentLoader() const { return _session->content(); }
    ScrollThumb* scrollThumb() const { return _thumb; }
    bool isNavigating() const;

    // The selection: one entry per page it touches, in page order.
    const QList<PageTextRanges>& selection() const { return _textSelection->selection(); }
    QString selectedText() const { return _textSelection->selectedText(); }
    void clearSelection() { _textSelection->clear(); }
    // Selects the text between two document points (as a drag from `from` to `to` would).
    void selectBetween(const PdfTextPoint& from, const PdfTextPoint& to) {
        _textSelection->selectBetween(from, to);
    }

    // The pages that were painted at least once without their bitmap at the current zoom.
    const QSet<int>& placeholderPages() const { return _placeholderPages; }

    // PdfViewController::View
    void goToPage(int pageNumber) override;
    void goToDestination(const PdfDestination& destination) override {
        _navigator.goToDestination(destination);
    }
    void setZoom(double zoom, std::optional<QPointF> anchor) override;
    QList<double> zoomStops() const override;
    double fitWidthZoom() const override { return _fitWidth(); }
    std::optional<PdfDestination> position() const override { return _navigator.position(); }
    void showComment(const PdfComment& comment) override;
    bool closeComment() override;
    // The comments of the annotations on the pages, and their popup.
    const CommentFollower& comments() const { return _comments; }

Q_SIGNALS:
    void documentOpened();
    // The pages in view at opening are shown (or failed): the time for work that can wait.
    void firstPagesShown();
    void documentFailed(const QString& error);
    // The file is encrypted: ask for its password and open it again with it. `wrong` says the
    // last one given was not right.
    void passwordRequired(bool wrong);
    void selectionChanged(const QList<PageTextRanges>& selection);
    // The user finished a selection; `bounds` is where it lies in viewport pixels. The place
    // where a selection toolbar attaches.
    void selectionFinished(const QRect& bounds);
    // Left or Right while the pages fit the width: one page (`step` 1) or back (-1), as the
    // owner of the reading position counts pages.
    void pageTurnRequested(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Shift+Tab go through the comments of the current page's annotations first.
    bool focusNextPrevChild(bool next) override;

private:
    // The keys and the navigation move the view through its own state.
    friend class PdfViewKeys;
    friend class PageNavigator;

    void _documentLoaded();
    void _documentFailed(const DocumentSession::Failure& failure);
    void _showError(const QString& text);
    // Ends a zoom under way at once, at its last scale.
    void _finishZoom();
    void _endZoom();
    bool _zooming() const;
    // The scale a zoom under way ends at; the zoom at rest.
    double _zoomTarget() const;
    void _relayout();
    void _sizesLoaded();
    void _updateScrollBars();
    // Which fit the zoom is, so that it fits again when the view's size changes.
    enum class Fit { none, width, page };
    void _applyZoom(double zoom, QPointF anchor);
    // Sets the zoom and puts the document point `docPoint` (in zoom-1 pixels) at `anchor`.
    void _zoomAbout(double zoom, QPointF docPoint, QPointF anchor);
    Fit _fitOf(double zoom) const;
    void _viewChanged();
    void _scheduleRequests();
    void _requestPages();
    void _rendered(const PdfRenderResult& result);
    void _updateCurrentPage();
    void _updateOverlays();
    void _updateThumb();
    bool _paged() const;
    // Applies `change` to the layout flags, then lays the pages out again on the page that was
    // current.
    void _changeLayout(const std::function<void()>& change);
    // Where the pages lie now.
    PageViewGeometry _geometry() const;
    // The scroll positions the view can take at `zoom`, from its top left to its bottom right.
    QRect _scrollRange(double zoom) const;
    // Where the pages lie at `zoom` with the document point `docPoint` (in zoom-1 pixels) at
    // `anchor`, as far as the scroll range lets it.
    PageViewGeometry _geometryAbout(double zoom, QPointF docPoint, QPointF anchor) const;
    void _paintPage(QPainter& p, const PageBitmapPainter& bitmaps, int page, const QRectF& rect);
    void _showHoverCursor(QPointF viewportPoint);
    double _fitWidth() const { return _geometry().fitWidth(); }
    double _fitPage() const;

    PdfViewController* _controller;
    DocumentSession* _session;
    // Set once the first visible pages are shown: the rest of opening waits for them.
    bool _firstPagesShown = false;
    double _initialZoomFactor = 1.0;
    PageTurn _pageTurn = PageTurn::slide;
    QString _error;
    int _initialPage = 1;
    bool _doublePage = false;
    bool _singlePage = false;
    QColor _background;

    PageLayout _layout;
    double _zoom = 1.0;
    Fit _fit = Fit::none;
    QSize _viewportSize;
    std::optional<int> _currentPage;
    std::optional<int> _navigationTarget;
    SmoothScroller* _scroller;
    QVariantAnimation* _zoomAnimation;
    PdfViewKeys _keys;
    PageNavigator _navigator;
    // The zoom under way keeps `_zoomDocPoint` (in zoom-1 pixels) at `_zoomAnchor`.
    QPointF _zoomAnchor;
    QPointF _zoomDocPoint;
    QTimer _requestTimer;
    PageRenderPlanner _planner;
    QSet<int> _placeholderPages;

    QList<PagePainter> _painters;
    PageOverlays _overlays;
    ScrollThumb* _thumb;
    ViewErrorLabel* _errorLabel;

    // The pointer on the pages: comments are shown and links followed on a click, and a press
    // goes to the first tool that takes it.
    LinkFollower _links;
    CommentFollower _comments;
    TextSelectionTool* _textSelection;
    PanTool _pan;
    ViewTool* _activeTool = nullptr;
    QPoint _pressPos;
    bool _dragged = false;
    bool _doubleClicked = false;
};
