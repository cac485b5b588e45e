#include "ui/viewer/vm/document_opening.h"
#include "utils/work_pool.h"

#include <QtConcurrent>

#include <algorithm>

std::shared_ptr<PdfDocument> openForReading(const QString& path, const QString& password,
                                            int firstPage) {
    std::shared_ptr<PdfDocument> document = PdfDocument::open(path, password);
    const int count = document->pageCount();
    const int shown = std::clamp(firstPage, 1, count);
    for (int page = std::max(1, shown - 1); page <= std::min(shown + 1, count); ++page)
        document->page(page);
    // Interpreting the page is most of the work of showing it.
    (void)QtConcurrent::run(workPool(), [document, shown] {
        try {
            document->preparePage(shown);
        } catch (const PdfError&) {
            // The page's own rendering says what is wrong with it.
        }
    });
    return document;
}
