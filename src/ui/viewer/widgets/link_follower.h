#pragma once

#include "pdf/pdf_document.h"

#include <QPointF>

#include <functional>
#include <optional>

class PdfView;
class PdfViewController;
class QMouseEvent;

// Follows the links on a view's pages: a click pressed and released on a link opens its web
// address through the handler, or goes to its place in the document.
class LinkFollower {
public:
    using UrlHandler = std::function<void(const QString& url)>;

    LinkFollower(const PdfView* view, PdfViewController* controller, UrlHandler handler)
        : _view(view)
        , _controller(controller)
        , _urlHandler(std::move(handler)) {}

    void setUrlHandler(UrlHandler handler) { _urlHandler = std::move(handler); }
    // The link under a point of the view.
    std::optional<PdfLink> linkAt(QPointF viewportPoint) const;
    // Remembers the link under a left press; any other press forgets it.
    void press(const QMouseEvent& event);
    // A press released at `viewportPoint` without a drag.
    void click(QPointF viewportPoint);

private:
    const PdfView* _view;
    PdfViewController* _controller;
    UrlHandler _urlHandler;
    std::optional<PdfLink> _pressed;
};
