/*
 * Answers with the page sizes known so far and has a pool task read the rest. The task reports
 * back through a queued call that marks the loader complete and emits loaded().
 */
#include "ui/viewer/vm/page_size_loader.h"
#include "utils/work_pool.h"

#include <QPointer>
#include <QtConcurrent>

PageSizeLoader::PageSizeLoader(std::shared_ptr<PdfDocument> document, QObject* parent)
    : QObject(parent)
    , _document(std::move(document)) {}

QList<QSizeF> PageSizeLoader::sizes() const {
    const int count = _document->pageCount();
    QList<QSizeF> out;
    out.reserve(count);
    // With only pages 1 and 3 known, page 2 gets the size of page 1.
    for (int page = 1; page <= count; ++page)
        out.append(sizeOf(*_document, page));
    return out;
}

QSizeF PageSizeLoader::sizeOf(const PdfDocument& document, int pageNumber) {
    const PdfPageGeometry* known = document.knownPage(pageNumber);
    // Page 1 was read when the file was opened.
    return known ? known->size : document.knownPage(1)->size;
}

void PageSizeLoader::load() {
    if (_started)
        return;
    _started = true;
    // The task holds the document strongly but the loader weakly, so a running read does not keep
    // the loader alive.
    QPointer<PageSizeLoader> self(this);
    (void)QtConcurrent::run(workPool(), [self, document = _document] {
        try {
            document->pageSizes();
        } catch (const PdfError&) {
            // Closed or stopped meanwhile: the stand-ins stay, and nobody waits for them.
            return;
        }
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (!self)
                    return;
                // Set before the signal, so that its handlers see isComplete() true.
                self->_complete = true;
                Q_EMIT self->loaded();
            },
            Qt::QueuedConnection);
    });
}
