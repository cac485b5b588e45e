#pragma once

#include "pdf/pdf_document.h"
#include "ui/viewer/vm/page_flipper.h"

#include <QPointF>

#include <optional>

class PdfView;

// Moves a view through its document: to a page or a place on one, or by a step that turns the
// page when pages are shown one at a time. A short move slides, a long one jumps.
class PageNavigator {
public:
    explicit PageNavigator(PdfView& view)
        : _view(view) {}

    void goToPage(int pageNumber, bool animated);
    void goToDestination(const PdfDestination& destination);
    // The current page and how far down it the view's top is.
    std::optional<PdfDestination> position() const;
    // Scrolls by `dy`, or turns the page when pages are shown one at a time and the step pushes
    // past the shown page's end.
    void scrollVertically(double dy, bool animated, bool wheel = false);

private:
    void _turnPage(int step);
    void _scrollTo(QPointF target, bool animated);

    PdfView& _view;
    PageFlipper _flipper;
};
