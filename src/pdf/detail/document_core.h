#pragma once

// Private to src/pdf/: the inside of a PdfDocument, shared by the facade classes.

#include "pdf/detail/engine_jobs.h"
#include "pdf/detail/mupdf_engine.h"

#include <QDateTime>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace pdf_detail {

// Display lists of recently rendered pages, shared by all render workers: a page is
// interpreted once and then rasterised at any zoom and for any tile by any thread.
// Thread-safe. Lists are reference-counted by MuPDF; every function takes the calling thread's
// context for the keep/drop calls.
class DisplayListCache {
public:
    explicit DisplayListCache(int capacity);
    ~DisplayListCache();

    // The list of the page, built by `build` (with the caller's own document) when missing. When
    // another thread is building the same page, waits for it instead of building it twice.
    // The caller owns one reference to the result and drops it. Returns null when `build` does
    // (the job was cancelled); rethrows what `build` throws.
    fz_display_list* obtain(fz_context* ctx, int pageIndex,
                            const std::function<fz_display_list*()>& build);
    // The list of the page if it is kept (waiting while another thread builds it), else null.
    // Never builds it. The caller owns one reference to the result and drops it.
    fz_display_list* find(fz_context* ctx, int pageIndex);
    // Drops every list; one still being built when this is called is not kept either.
    void clear(fz_context* ctx);

private:
    void _put(fz_context* ctx, int pageIndex, fz_display_list* list);

    std::mutex _mutex;
    std::condition_variable _built;
    std::list<std::pair<int, fz_display_list*>> _lru; // most recent first
    std::set<int> _building;
    quint64 _clears = 0;
    int _capacity;
};

struct DocumentCore {
    QString path;
    QString title;
    QByteArray permanentId;

    // `slot` is the copy the file was opened with; it serves every later use.
    DocumentCore(QString path, PageCount pageCount, std::unique_ptr<Slot> slot);
    ~DocumentCore();

    // Stops the document's running work and refuses new work.
    AbortGroup jobs;
    // Whether the file on disk is no longer the one that was opened (replaced, cut, rewritten).
    bool fileChanged() const;

    int pageCount() const { return _pageCount; }
    // The page's setup, read from the file the first time it is asked for (with `slot` when the
    // caller holds one, else with a copy from the pool). Throws PdfError(pageOutOfRange) for a
    // number outside 1..pageCount().
    const PageSetup& setup(int pageNumber, Slot* slot = nullptr);
    // The page's setup if it has been read, else null; throws like setup().
    const PageSetup* knownSetup(int pageNumber) const;
    // Reads the setups of every page not read yet, in one pass over the page tree.
    void loadAllSetups();

    // The document's one opened copy of the file, for the calling thread alone while the lease
    // lasts. Every piece of engine work that reads the file (interpreting a page into a display
    // list, text, links, outline, page sizes) shares it: a second copy would parse the same
    // objects and decode the same fonts again, which cost the reader a third of its memory.
    // Waiting threads are served in the order they came, so a long search cannot starve the
    // rendering of the page in view. Never take a second lease while holding one.
    class Lease {
    public:
        explicit Lease(DocumentCore& core);
        Lease(Lease&& other) noexcept
            : _core(std::exchange(other._core, nullptr)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Slot& operator*() const { return *_core->_slot; }
        Slot* operator->() const { return _core->_slot.get(); }

    private:
        DocumentCore* _core;
    };
    Lease lease() { return Lease(*this); }

    // Page text with a small most-recently-used cache.
    std::shared_ptr<const PdfPageText> text(int pageNumber);
    // The page's text, not cached: from its display list when one is kept (the rendering of the
    // page already interpreted it, and the list needs no turn on the file), else interpreted now.
    std::shared_ptr<const PdfPageText> readText(int pageNumber);
    // The cached text of the page, or null; does not load and does not touch the cache's order.
    std::shared_ptr<const PdfPageText> cachedText(int pageNumber);
    // Text recognised in the page's image: from then on the page's text, in place of what the
    // file draws (nothing, on a scanned page).
    void setRecognisedText(int pageNumber, std::shared_ptr<const PdfPageText> text);
    bool hasRecognisedText(int pageNumber);

    // Enough for the pages in view and the read-ahead around them; lists of far pages only
    // pin fonts and images.
    DisplayListCache lists{10};
    // The keys of the file's annotations that pages are drawn without (see
    // PdfDocument::setHiddenAnnotations). Setting them drops the display lists.
    QSet<QString> hiddenAnnotations() const;
    void setHiddenAnnotations(QSet<QString> keys);
    // The page's display list from `lists`, or interpreted now with the document's copy of the
    // file. `ctx` is the calling thread's; the caller owns one reference. Null when cancelled
    // through the cookie; throws PdfError.
    fz_display_list* displayList(fz_context* ctx, int pageIndex, fz_cookie* cookie);
    // The page rasterised from its display list (kept, or interpreted now). Null when cancelled
    // through the cookie; throws PdfError.
    QImage rasteriseFromList(fz_context* ctx, int pageNumber, const RenderTarget& target,
                             fz_cookie* cookie);
    // Interprets the page into `lists` when it is not kept there yet.
    void keepDisplayList(fz_context* ctx, int pageIndex, fz_cookie* cookie);

private:
    void _checkPage(int pageNumber) const;

    int _pageCount;
    bool _treeCountTrue;
    qint64 _fileSize;
    QDateTime _fileModified;
    // Written once per page under _setupMutex, then only read; _known says which are written.
    std::vector<PageSetup> _setups;
    std::unique_ptr<std::atomic<bool>[]> _known;
    std::mutex _setupMutex;
    std::atomic<bool> _allKnown{false};

    std::unique_ptr<Slot> _slot;
    std::mutex _slotMutex;
    std::condition_variable _slotFree;
    // A ticket lock: the lease goes to the lowest ticket still waiting.
    quint64 _nextTicket = 0;
    quint64 _serving = 0;

    mutable std::mutex _hiddenMutex;
    QSet<QString> _hidden;
    std::mutex _textMutex;
    QHash<int, std::shared_ptr<const PdfPageText>> _texts;
    QList<int> _textOrder;                                      // most recent last
    QHash<int, std::shared_ptr<const PdfPageText>> _recognised; // kept for the document's life
    static constexpr int textCacheSize = 16;
};

} // namespace pdf_detail
