#pragma once

#include "pdf/annotations/pdf_comments.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"
#include "ui/viewer/vm/navigation_history.h"
#include "ui/viewer/vm/page_size_loader.h"
#include "ui/viewer/vm/pdf_comment_store.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <optional>

// Drives one PDF view and reports what it shows: the reader's models talk to the view only
// through this. UI thread only.
class PdfViewController : public QObject {
    Q_OBJECT
public:
    // What a view offers its controller.
    class View {
    public:
        virtual ~View() = default;
        // Scrolls, animated, so that the page (clamped to the document) is in view: its top at
        // the view's top, or, for the last page, its bottom at the view's bottom.
        virtual void goToPage(int pageNumber) = 0;
        virtual void goToDestination(const PdfDestination& destination) = 0;
        // Sets the zoom, keeping the document point under `anchor` (view pixels) in place; the
        // view's centre when there is none.
        virtual void setZoom(double zoom, std::optional<QPointF> anchor) = 0;
        virtual QList<double> zoomStops() const = 0;
        // The zoom at which the widest page fills the view's width.
        virtual double fitWidthZoom() const = 0;
        // Where the view is: the current page and how far down it the view's top edge lies.
        virtual std::optional<PdfDestination> position() const { return std::nullopt; }
        // Scrolls so that the annotation's box is in view and shows its comment beside it.
        virtual void showComment(const PdfComment& comment) {}
        // Closes the comment shown; false when none was.
        virtual bool closeComment() { return false; }
    };

    explicit PdfViewController(QObject* parent = nullptr);

    void attach(View* view) { _view = view; }
    void detach(View* view);

    // The document the view shows, once it has loaded it.
    bool isReady() const { return _document != nullptr; }
    const std::shared_ptr<PdfDocument>& document() const { return _document; }
    // The view's render service, for panels that show the same pages (thumbnails); null when the
    // view did not report one. It belongs to the view.
    PdfRenderService* renderService() const { return _renderService; }
    // The view's page sizes as they become known, for panels that lay the same pages out; null
    // when the view did not report them. It belongs to the view.
    PageSizeLoader* pageSizes() const { return _pageSizes; }
    // The comments of the document's annotations, for the panel that lists them; null when the
    // view did not report them. It belongs to the view's session.
    PdfCommentStore* comments() const { return _comments; }
    std::optional<int> currentPageNumber() const { return _currentPage; }
    double zoom() const { return _zoom; }

    void goToPage(int pageNumber);
    void goToDestination(const PdfDestination& destination);
    // The same moves as jumps that the reader may want to come back from (links, the outline, a
    // typed page number): the place left is remembered for goBack().
    void jumpToPage(int pageNumber);
    void jumpToDestination(const PdfDestination& destination);
    // A jump to an annotation, whose comment the view then shows.
    void showComment(const PdfComment& comment);
    // Closes the comment the view shows; false when it showed none.
    bool closeComment();
    void goBack();
    void goForward();
    const NavigationHistory& history() const { return _history; }
    void setZoom(double zoom, std::optional<QPointF> anchor = std::nullopt);
    // One stop up or down the view's zoom ladder.
    void zoomUp();
    void zoomDown();
    void fitWidth();

    // Reports from the view.
    void reportDocument(std::shared_ptr<PdfDocument> document,
                        PdfRenderService* renderService = nullptr,
                        PageSizeLoader* pageSizes = nullptr, PdfCommentStore* comments = nullptr);
    void reportCurrentPage(std::optional<int> pageNumber);
    void reportZoom(double zoom);

Q_SIGNALS:
    void ready();
    void pageChanged(std::optional<int> pageNumber);
    void zoomChanged(double zoom);

private:
    using Step = std::optional<PdfDestination> (NavigationHistory::*)(const PdfDestination&);
    void _walk(Step step);

    View* _view = nullptr;
    std::shared_ptr<PdfDocument> _document;
    QPointer<PdfRenderService> _renderService;
    QPointer<PageSizeLoader> _pageSizes;
    QPointer<PdfCommentStore> _comments;
    std::optional<int> _currentPage;
    double _zoom = 1.0;
    NavigationHistory _history;
};
