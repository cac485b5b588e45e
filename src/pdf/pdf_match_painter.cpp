/*
 * Builds a closure that looks up the page's matches at each paint and fills their rectangles,
 * converted from page units to view pixels.
 */
#include "pdf/pdf_match_painter.h"

#include "pdf/pdf_text_searcher.h"

#include <QPainter>
#include <QPointer>

PdfPagePainter searchMatchPainter(const PdfTextSearcher& searcher, PdfMatchColors colors) {
    // QPointer becomes null when the searcher is destroyed, which a plain captured reference could
    // not show.
    return [searcher = QPointer<const PdfTextSearcher>(&searcher),
            colors](QPainter& painter, const QRectF& pageRect, const PdfPageGeometry& page) {
        if (!searcher)
            return;
        for (int index : searcher->matchIndicesOnPage(page.pageNumber)) {
            const QColor& colour =
                index == searcher->currentMatchIndex() ? colors.current : colors.match;
            for (const QRectF& rect : searcher->matches()[index].rects)
                painter.fillRect(page.unitsToView(rect, pageRect), colour);
        }
    };
}
