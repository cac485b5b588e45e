#pragma once

#include <QCoreApplication>
#include <QRectF>

class PageRenderPlanner;
class PdfRenderService;
class QPainter;

// Draws a page as a view's render service holds it: its shadow, its bitmap at the view's zoom
// (whole, or the tiles in view), the best earlier bitmap scaled while that one is rendered, or
// blank paper; and "此页无法显示" over a page that failed.
class PageBitmapPainter {
    Q_DECLARE_TR_FUNCTIONS(PageBitmapPainter)
public:
    PageBitmapPainter(const PageRenderPlanner& planner, const PdfRenderService& service)
        : _planner(planner)
        , _service(service) {}

    // Draws `page` at `rect`, of which `area` is seen (both in viewport pixels). Returns false
    // when some of it was not there at `zoom` and stood in scaled or blank.
    bool paint(QPainter& p, int page, const QRectF& rect, const QRectF& area, double zoom,
               double dpr) const;
    // The shadow around a page at `page`, left out where the page itself covers it. UI thread.
    static void paintShadow(QPainter& p, const QRectF& page);

private:
    const PageRenderPlanner& _planner;
    const PdfRenderService& _service;
};
