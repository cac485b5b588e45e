/*
 * Runs one worker read at a time and keeps each result by page number. want() and readAll() record
 * what is needed and call _next(), which picks a page, reads it in the pool and posts the result
 * back. _finished() then stores it, emits pageRead and calls _next() again, so the chain runs
 * until nothing is left to read.
 */
#include "ui/viewer/vm/pdf_comment_store.h"

#include "utils/work_pool.h"

#include <QPointer>
#include <QtConcurrent>

PdfCommentStore::PdfCommentStore(std::shared_ptr<PdfDocument> document, QObject* parent)
    : QObject(parent)
    , _document(std::move(document)) {}

const QList<PdfComment>* PdfCommentStore::comments(int pageNumber) const {
    const auto it = _read.constFind(pageNumber);
    return it == _read.cend() ? nullptr : &*it;
}

// The range is clamped to the document and prepended from last to first: want(3, 5) puts 5, then
// 4, then 3 in front, and so reads 3, 4, 5.
void PdfCommentStore::want(int first, int last) {
    first = std::max(1, first);
    last = std::min(pageCount(), last);
    // The newest request first: it is the page the user looks at now.
    for (int page = last; page >= first; --page)
        if (!_read.contains(page) && !_wanted.contains(page))
            _wanted.prepend(page);
    _next();
}

void PdfCommentStore::readAll() {
    _all = true;
    _next();
}

void PdfCommentStore::_next() {
    if (_running)
        return;
    int page = 0;
    while (!_wanted.isEmpty() && !page) {
        const int wanted = _wanted.takeFirst();
        if (!_read.contains(wanted))
            page = wanted;
    }
    // _inOrder + 1 is the first page not read yet, since _finished() moves _inOrder past pages
    // that were read early.
    if (!page && _all && !isComplete())
        page = _inOrder + 1;
    if (!page)
        return;
    _running = true;
    QPointer<PdfCommentStore> self(this);
    (void)QtConcurrent::run(workPool(), [self, document = _document, page] {
        QList<PdfComment> comments;
        bool stopped = false;
        try {
            comments = pdfannotations::readComments(*document, page);
        } catch (const PdfError& e) {
            // A damaged page has no comments to show; a closed document is not read on.
            stopped = e.kind() == PdfError::Kind::cancelled;
        } catch (const std::exception&) {
        }
        QMetaObject::invokeMethod(
            self,
            [self, page, stopped, comments = std::move(comments)]() mutable {
                // After a cancelled read _finished() is not called, so _running stays true and no
                // further read starts.
                if (self && !stopped)
                    self->_finished(page, std::move(comments));
            },
            Qt::QueuedConnection);
    });
}

void PdfCommentStore::_finished(int pageNumber, QList<PdfComment> comments) {
    _running = false;
    _read.insert(pageNumber, std::move(comments));
    while (_inOrder < pageCount() && _read.contains(_inOrder + 1))
        ++_inOrder;
    // Sent once _inOrder is up to date, because receivers call pagesReadInOrder() in response.
    Q_EMIT pageRead(pageNumber);
    _next();
}

QString commentDateText(const QDateTime& date) {
    return date.isValid() ? date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                          : QString();
}
