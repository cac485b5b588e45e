/*
 * Copies chosen pages of a PDF into a new one as pictures: each is rendered, greyed, turned and
 * painted over a whole page. One painter stays open across all the pages.
 */
#include "support/scanned_pdf.h"

#include "pdf/pdf_document.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTransform>

#include <stdexcept>

namespace scanned_pdf {

void write(const QString& source, const QList<int>& pages, const QString& path, double dpi,
           int rotation) {
    const std::shared_ptr<PdfDocument> doc = PdfDocument::open(source);
    QPdfWriter writer(path);
    writer.setResolution(72); // one device pixel is one point
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    for (int i = 0; i < pages.size(); ++i) {
        // A blank page has no source page to measure, so it takes the size of page 1.
        const QSizeF shown = doc->pageSize(pages[i] > 0 ? pages[i] : 1);
        const bool sideways = rotation % 180 != 0;
        const QSizeF size = sideways ? shown.transposed() : shown;
        writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        // The size is set before this, since it applies to the page being started.
        if (i == 0 ? !painter.begin(&writer) : !writer.newPage())
            throw std::runtime_error("cannot write the scan");
        QImage image;
        if (pages[i] > 0) {
            // Points are 1/72 inch, so 300 dpi renders at a scale of about 4.17.
            image = doc->renderPage(pages[i], dpi / 72)
                        .convertToFormat(QImage::Format_Grayscale8)
                        .transformed(QTransform().rotate(rotation));
        } else {
            image = QImage((size * dpi / 72).toSize(), QImage::Format_Grayscale8);
            image.fill(Qt::white);
        }
        painter.drawImage(QRectF(QPointF(0, 0), size), image);
    }
    painter.end();
}

} // namespace scanned_pdf
