/*
 * Passes commands on to the attached view and keeps what the view reports back. Moves and zooms do
 * nothing until a view is attached and reportDocument() has brought a document. They do not touch
 * _zoom or _currentPage, which change only through reportZoom() and reportCurrentPage(). Jumps
 * first put the present place into _history, which goBack() and goForward() walk through.
 */
#include "ui/viewer/vm/pdf_view_controller.h"

#include "ui/viewer/vm/page_layout.h"

PdfViewController::PdfViewController(QObject* parent)
    : QObject(parent) {}

void PdfViewController::detach(View* view) {
    // A view that has already been replaced may detach late; it must not cut off its successor.
    if (_view == view)
        _view = nullptr;
}

void PdfViewController::goToPage(int pageNumber) {
    if (_view && isReady())
        _view->goToPage(pageNumber);
}

void PdfViewController::goToDestination(const PdfDestination& destination) {
    if (_view && isReady())
        _view->goToDestination(destination);
}

void PdfViewController::jumpToPage(int pageNumber) {
    if (!_view || !isReady())
        return;
    // Taken before the move, since position() could afterwards give the new place.
    if (const auto here = _view->position())
        _history.leave(*here);
    goToPage(pageNumber);
}

void PdfViewController::jumpToDestination(const PdfDestination& destination) {
    if (!_view || !isReady())
        return;
    if (const auto here = _view->position())
        _history.leave(*here);
    goToDestination(destination);
}

void PdfViewController::showComment(const PdfComment& comment) {
    if (!_view || !isReady())
        return;
    if (const auto here = _view->position())
        _history.leave(*here);
    _view->showComment(comment);
}

bool PdfViewController::closeComment() {
    return _view && _view->closeComment();
}

void PdfViewController::goBack() {
    _walk(&NavigationHistory::back);
}

void PdfViewController::goForward() {
    _walk(&NavigationHistory::forward);
}

void PdfViewController::_walk(Step step) {
    if (!_view || !isReady())
        return;
    // The present place is handed to the history along with the step. The move uses
    // goToDestination(), because jumpToDestination() would record it as a new jump.
    if (const auto here = _view->position())
        if (const auto there = (_history.*step)(*here))
            goToDestination(*there);
}

void PdfViewController::setZoom(double zoom, std::optional<QPointF> anchor) {
    if (_view && isReady())
        _view->setZoom(zoom, anchor);
}

void PdfViewController::zoomUp() {
    // Steps from the zoom last reported by the view, not from the last one asked for.
    if (_view && isReady())
        _view->setZoom(nextZoomStop(_view->zoomStops(), _zoom), std::nullopt);
}

void PdfViewController::zoomDown() {
    if (_view && isReady())
        _view->setZoom(previousZoomStop(_view->zoomStops(), _zoom), std::nullopt);
}

void PdfViewController::fitWidth() {
    if (_view && isReady())
        _view->setZoom(_view->fitWidthZoom(), std::nullopt);
}

void PdfViewController::reportDocument(std::shared_ptr<PdfDocument> document,
                                       PdfRenderService* renderService, PageSizeLoader* pageSizes,
                                       PdfCommentStore* comments) {
    _document = std::move(document);
    _renderService = renderService;
    _pageSizes = pageSizes;
    _comments = comments;
    // All four members are set by now, so a slot on ready() can use them at once.
    if (_document)
        Q_EMIT ready();
}

void PdfViewController::reportCurrentPage(std::optional<int> pageNumber) {
    if (pageNumber == _currentPage)
        return;
    _currentPage = pageNumber;
    Q_EMIT pageChanged(pageNumber);
}

void PdfViewController::reportZoom(double zoom) {
    if (zoom == _zoom)
        return;
    _zoom = zoom;
    Q_EMIT zoomChanged(zoom);
}
