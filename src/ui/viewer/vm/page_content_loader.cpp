/*
 * Sends each wanted page through a load on the work pool and back to this object's thread, where
 * the result is stored and announced. The range set by keep decides both what is started and
 * whether a finished load is still wanted. The sets of loading and stale pages change only on that
 * thread, so they need no lock.
 */
#include "ui/viewer/vm/page_content_loader.h"
#include "utils/work_pool.h"

#include <QPointer>
#include <QtConcurrent>

PageContentLoader::PageContentLoader(std::shared_ptr<PdfDocument> document, QObject* parent)
    : QObject(parent)
    , _document(std::move(document)) {}

void PageContentLoader::keep(int first, int last) {
    first = std::max(1, first);
    // Pages count from 1, so an empty document gives last 0 and the loop below starts nothing.
    last = std::min(_document->pageCount(), last);
    _first = first;
    _last = last;
    for (auto it = _texts.begin(); it != _texts.end();)
        it = (it.key() < first || it.key() > last) ? _texts.erase(it) : std::next(it);
    for (auto it = _links.begin(); it != _links.end();)
        it = (it.key() < first || it.key() > last) ? _links.erase(it) : std::next(it);
    for (int page = first; page <= last; ++page)
        if (!_texts.contains(page) && !_loading.contains(page))
            _load(page);
}

void PageContentLoader::reload(int pageNumber) {
    if (_loading.contains(pageNumber)) {
        // A second load running beside the first could finish before it, and the older text would
        // then overwrite the newer.
        _stale.insert(pageNumber);
        return;
    }
    if (pageNumber < _first || pageNumber > _last)
        return;
    _texts.remove(pageNumber);
    _links.remove(pageNumber);
    _load(pageNumber);
}

void PageContentLoader::_load(int page) {
    _loading.insert(page);
    QPointer<PageContentLoader> self(this);
    (void)QtConcurrent::run(workPool(), [self, document = _document, page] {
        Content content;
        try {
            content.text = document->pageText(page);
            content.links = document->links(page);
        } catch (const std::exception&) {
            // A damaged page has no text or links; the page itself still shows.
            content.text = std::make_shared<PdfPageText>();
        }
        QMetaObject::invokeMethod(
            self,
            [self, page, content] {
                if (!self)
                    return;
                // Cleared before any return below, or keep would take the page as still loading
                // and not start it again.
                self->_loading.remove(page);
                if (page < self->_first || page > self->_last)
                    return;
                if (self->_stale.remove(page)) {
                    self->_load(page);
                    return;
                }
                // A damaged page is stored too, with empty text, which stops keep from trying it
                // again on each call.
                self->_texts.insert(page, content.text);
                self->_links.insert(page, content.links);
                Q_EMIT self->loaded(page);
            },
            Qt::QueuedConnection);
    });
}
