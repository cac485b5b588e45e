/*
 * Loads a book's stored recognition record, decides from the first pages whether it looks like a
 * scan, and runs pool workers that turn pages into text. Workers and object meet in one Shared
 * block whose mutex guards the record, the page queue, the save flags and the owner pointer.
 * load() comes first and ends in _loaded(), which may call start() itself; start() fills the
 * queue, and workers take from it until it is empty or cancelled. Results go into the document and
 * the record on the worker's thread, then _pageDone() or _fail() is posted to the object's thread,
 * where state and signals change.
 */
#include "ui/viewer/vm/page_recognition.h"

#include "data/ocr_text_store.h"
#include "data/repositories/archive_repository.h"
#include "ocr/ocr_engine.h"
#include "ocr/ocr_page_text.h"
#include "ocr/pdf_ocr.h"
#include "utils/logger.h"
#include "utils/work_pool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

namespace {

// Enough to read small print; the tool's default too.
constexpr double kDpi = 300;

// A few pages at once: each worker holds a page image and its own models (about 140 MB for a
// 300 dpi Letter page), and the reader's own rendering needs cores too.
int workerCount() {
    // Half the threads, held between 1 and 3: 1 gives 0 and is raised to 1, 4 gives 2, 8 gives 4
    // and is lowered to 3.
    return std::clamp(QThread::idealThreadCount() / 2, 1, 3);
}

// Text made only of whitespace counts as none, so such a page is still recognised.
bool hasCharacters(const PdfPageText& text) {
    return !text.text().trimmed().isEmpty();
}

} // namespace

// What the workers share with the object and with each other; outlives the object until the
// last worker and the last write are done.
struct PageRecognition::Shared {
    std::shared_ptr<PdfDocument> document;
    // Set before the pool gets its first task, so tasks read it without the mutex.
    QString md5;
    std::atomic_bool cancel = false;
    // Atomic because the object's thread writes it without taking the mutex.
    std::atomic_int current = 1;

    std::mutex mutex;
    // Read and written only under `mutex`, as workers insert pages while a save copies it.
    OcrTextRecord record;
    std::set<int> queue;
    // True while a save task is queued or writing; `saveAgain` then asks that task for another
    // round instead of starting a second one.
    bool saving = false;
    bool saveAgain = false;
    qsizetype savedPages = 0;         // pages in the record as it was last written
    PageRecognition* owner = nullptr; // null once the object is gone

    // Runs `deliver` on the object's thread while the object lives.
    template <class F> void post(F deliver) {
        // Held across the call so that the destructor cannot finish between the test and the
        // posting. Callers must not hold the mutex already, since it is not recursive.
        std::lock_guard lock(mutex);
        if (owner)
            QMetaObject::invokeMethod(owner, std::move(deliver), Qt::QueuedConnection);
    }

    // The queued page nearest the one in view, the later one on a tie; the caller holds `mutex`.
    int takeNearest() {
        // The queue must not be empty, or there is no page to step back to. With page 10 in view
        // and 7 and 12 queued, the distances are 3 and 2, so 12 is taken; with 8 and 12 both are 2
        // and the strict comparison keeps 12.
        const int at = current;
        auto after = queue.lower_bound(at);
        auto pick = after;
        if (after == queue.end() ||
            (after != queue.begin() && at - *std::prev(after) < *after - at))
            pick = std::prev(after);
        const int page = *pick;
        queue.erase(pick);
        return page;
    }
};

PageRecognition::PageRecognition(std::shared_ptr<PdfDocument> document, QObject* parent)
    : QObject(parent)
    , _document(std::move(document))
    , _shared(std::make_shared<Shared>()) {
    _shared->document = _document;
    _shared->owner = this;
}

PageRecognition::~PageRecognition() {
    // Waits for a post() in progress; later ones find no owner and deliver nothing. Workers keep
    // Shared alive through their own pointers.
    std::lock_guard lock(_shared->mutex);
    _shared->owner = nullptr;
    _shared->cancel = true;
}

void PageRecognition::load(const QString& md5, const QList<int>& firstPages) {
    _shared->md5 = md5;
    workPool()->start([shared = _shared, firstPages] {
        PdfDocument& document = *shared->document;
        std::optional<OcrTextRecord> record;
        QList<int> recognised;
        bool scan = false;
        try {
            record = OcrTextStore::load(shared->md5, document.pageCount());
        } catch (const ArchiveStoreError&) {
            // No digest or no notes folder: nothing kept, nothing to keep it in.
        }
        try {
            if (record)
                for (const OcrPage& page : record->pages) {
                    // Stored pages enter the document first, so the scan test below skips them and
                    // start() does not queue them.
                    document.setRecognisedText(page.pageNumber,
                                               ocr::pageText(page, document.page(page.pageNumber)));
                    recognised.append(page.pageNumber);
                }
            bool image = false;
            bool text = false;
            for (int page : firstPages) {
                if (page < 1 || page > document.pageCount() || document.hasRecognisedText(page))
                    continue;
                // Only a page's own text and images are judged here, since pages with recognised
                // text were skipped above.
                const std::shared_ptr<const PdfPageText> own = document.pageText(page);
                text = text || hasCharacters(*own);
                image = image || own->drawsImages();
            }
            // One page with characters is enough to rule a scan out: an image on page 1 and text
            // on page 2 gives false.
            scan = image && !text;
        } catch (const PdfError&) {
            return; // the document was closed meanwhile
        }
        {
            std::lock_guard lock(shared->mutex);
            if (record) {
                shared->record = *record;
                shared->savedPages = record->pages.size();
            }
        }
        shared->post([shared, scan, hasRecord = record.has_value(), recognised,
                      dismissed = record && record->offerDismissed,
                      requested = record && record->requested] {
            // The owner is read without the mutex, as this runs on the object's thread, the one
            // that clears it.
            if (PageRecognition* self = shared->owner)
                self->_loaded(scan, hasRecord, dismissed, requested, recognised);
        });
    });
}

void PageRecognition::_loaded(bool scan, bool hasRecord, bool offerDismissed, bool requested,
                              QList<int> recognised) {
    for (int page : recognised)
        Q_EMIT pageTextChanged(page);
    // An earlier request outranks the offer; start() passes its state check because the state is
    // still `loading`.
    if (requested) {
        start();
        return;
    }
    _setState(scan && !(hasRecord && offerDismissed) ? State::offered : State::none);
}

void PageRecognition::start() {
    if (_state == State::running || _state == State::finished)
        return;
    QString languages;
    {
        // Languages already in the record win over the installed defaults, so a resumed book goes
        // on in the languages it began with.
        std::lock_guard lock(_shared->mutex);
        languages = _shared->record.languages;
    }
    if (languages.isEmpty())
        languages = ocr::installedDefaultLanguages();
    if (languages.isEmpty()) {
        _fail(tr("未安装文字识别所需的语言（中文或英文）"));
        return;
    }
    _awaiting.clear();
    {
        std::lock_guard lock(_shared->mutex);
        _shared->record.languages = languages;
        // Saved before any page is done, so that the next opening resumes by itself.
        _shared->record.requested = true;
        _shared->queue.clear();
        for (int page = 1; page <= pageCount(); ++page)
            if (!_document->hasRecognisedText(page)) {
                _shared->queue.insert(page);
                _awaiting.append(page);
            }
    }
    // Called after the lock is released, because _save() takes the same mutex.
    _save(_shared);
    if (_awaiting.isEmpty()) {
        _setState(State::finished);
        return;
    }
    _setState(State::running);
    Q_EMIT progressChanged();
    // No more workers than pages: two pages on an eight-thread machine start two workers, not
    // three.
    _workers = std::min(int(_awaiting.size()), workerCount());
    for (int i = 0; i < _workers; ++i)
        workPool()->start([shared = _shared, languages] {
            // What this worker read reaches the file however it stops.
            struct Flush {
                // Refers to the task's own captured pointer, which outlives this local.
                const std::shared_ptr<Shared>& shared;
                ~Flush() { _saveIfDue(shared, true); }
            } flush{shared};
            try {
                // One engine per worker, reused for each page it takes.
                OcrEngine engine(languages);
                for (;;) {
                    int page = 0;
                    {
                        // The cancel test, the empty test and the taking share one lock, so two
                        // workers never get the same page and takeNearest() always finds one.
                        std::lock_guard lock(shared->mutex);
                        if (shared->cancel || shared->queue.empty())
                            return;
                        page = shared->takeNearest();
                    }
                    bool recognised = false;
                    try {
                        PdfDocument& document = *shared->document;
                        // A page with its own characters is left as it is, yet still reported
                        // below with `recognised` false so that it leaves the awaiting list.
                        if (!hasCharacters(*document.pageText(page))) {
                            OcrPage result =
                                ocr::recognisePage(document, page, engine, kDpi, shared->cancel);
                            // A result that arrives after cancelling is dropped, not stored.
                            if (shared->cancel)
                                return;
                            // Set before the post below, so that whoever handles pageTextChanged()
                            // finds the new text.
                            document.setRecognisedText(page,
                                                       ocr::pageText(result, document.page(page)));
                            {
                                std::lock_guard lock(shared->mutex);
                                shared->record.pages.insert(page, std::move(result));
                            }
                            _saveIfDue(shared, false);
                            recognised = true;
                        }
                    } catch (const PdfError& e) {
                        // A page that cannot be rendered stays without text; the rest go on.
                        if (e.kind() == PdfError::Kind::cancelled)
                            return;
                    }
                    shared->post([shared, page, recognised] {
                        if (PageRecognition* self = shared->owner)
                            self->_pageDone(page, recognised);
                    });
                }
            } catch (const PdfError& e) {
                shared->post([shared, message = e.message()] {
                    if (PageRecognition* self = shared->owner)
                        self->_fail(message);
                });
            }
        });
}

void PageRecognition::dismissOffer() {
    {
        std::lock_guard lock(_shared->mutex);
        _shared->record.offerDismissed = true;
    }
    _save(_shared);
    _setState(State::none);
}

void PageRecognition::setCurrentPage(int pageNumber) {
    // Takes effect when a worker next picks a page; pages under way are not interrupted.
    _shared->current = pageNumber;
}

void PageRecognition::_pageDone(int pageNumber, bool recognised) {
    _awaiting.removeOne(pageNumber);
    if (recognised) {
        ++_recognisedHere;
        Q_EMIT pageTextChanged(pageNumber);
    }
    Q_EMIT progressChanged();
    // The state test keeps a page delivered after _fail() from turning `failed` into `finished`.
    if (_awaiting.isEmpty() && _state == State::running)
        _setState(State::finished);
}

void PageRecognition::_fail(const QString& message) {
    _error = message;
    _awaiting.clear();
    {
        // An emptied queue makes the other workers stop once their current page is done.
        std::lock_guard lock(_shared->mutex);
        _shared->queue.clear();
    }
    _setState(State::failed);
    Q_EMIT progressChanged();
}

void PageRecognition::_setState(State state) {
    if (state == _state)
        return;
    _state = state;
    Q_EMIT stateChanged();
}

void PageRecognition::_save(const std::shared_ptr<Shared>& shared) {
    {
        std::lock_guard lock(shared->mutex);
        if (shared->saving) {
            shared->saveAgain = true;
            return;
        }
        shared->saving = true;
    }
    workPool()->start([shared] {
        for (;;) {
            OcrTextRecord record;
            {
                std::lock_guard lock(shared->mutex);
                // The copy is written without the lock, so workers can add pages during the write.
                // Clearing `saveAgain` under the same lock means that a later request is for data
                // this copy may lack.
                record = shared->record;
                shared->saveAgain = false;
                shared->savedPages = record.pages.size();
            }
            try {
                if (std::optional<QString> failure = OcrTextStore::save(shared->md5, record))
                    logger().warning(QStringLiteral("Recognised text not saved"), *failure);
            } catch (const ArchiveStoreError&) {
                // No notes folder for this book: the text lasts as long as the tab.
            }
            // Testing `saveAgain` and clearing `saving` under one lock leaves no gap in which a
            // request could be lost.
            std::lock_guard lock(shared->mutex);
            if (!shared->saveAgain) {
                shared->saving = false;
                return;
            }
        }
    });
}

void PageRecognition::_saveIfDue(const std::shared_ptr<Shared>& shared, bool always) {
    bool due = false;
    {
        std::lock_guard lock(shared->mutex);
        // With 250 pages saved, the next write waits for 25 more; below 20 saved, each new page is
        // due.
        const qsizetype unsaved = shared->record.pages.size() - shared->savedPages;
        // Each write holds the whole record: a write per tenth more pages keeps a long book's
        // writes to about ten times its record in all.
        due = unsaved > 0 && (always || unsaved >= std::max<qsizetype>(1, shared->savedPages / 10));
    }
    if (due)
        _save(shared);
}
