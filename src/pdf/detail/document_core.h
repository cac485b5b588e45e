#pragma once

// Private to src/pdf/: the inside of a PdfDocument, shared by the facade classes.

#include "pdf/detail/engine_jobs.h"
#include "pdf/detail/mupdf_engine.h"

#include <QDateTime>

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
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
    void clear(fz_context* ctx);

private:
    void _put(fz_context* ctx, int pageIndex, fz_display_list* list);

    std::mutex _mutex;
    std::condition_variable _built;
    std::list<std::pair<int, fz_display_list*>> _lru; // most recent first
    std::set<int> _building;
    int _capacity;
};

struct DocumentCore {
    QString path;
    QString title;

    // `password` opens the further copies of an encrypted file; it lives in memory only, as long
    // as the document.
    DocumentCore(QString path, PageCount pageCount, QByteArray password);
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
    // Reads the setups of every page not read yet, in one pass over the page tree.
    void loadAllSetups();

    // An opened copy of the file for the calling thread, back to the pool when the lease ends.
    class Lease {
    public:
        Lease(DocumentCore& core, std::unique_ptr<Slot> slot)
            : _core(&core)
            , _slot(std::move(slot)) {}
        Lease(Lease&&) = default;
        ~Lease();
        Slot& operator*() const { return *_slot; }
        Slot* operator->() const { return _slot.get(); }

    private:
        DocumentCore* _core;
        std::unique_ptr<Slot> _slot;
    };
    Lease lease();
    void giveBack(std::unique_ptr<Slot> slot);
    // A copy for keeping: from the pool when one is free, else newly opened.
    std::unique_ptr<Slot> takeSlot();
    // Puts a copy opened elsewhere (the one open() read the page tree with) into the pool.
    void adopt(std::unique_ptr<Slot> slot);
    // How many copies of the file are open: the peak number of threads that used it at once.
    int openedCopies() const;

    // Page text with a small most-recently-used cache.
    std::shared_ptr<const PdfPageText> text(int pageNumber);
    // The cached text of the page, or null; does not load and does not touch the cache's order.
    std::shared_ptr<const PdfPageText> cachedText(int pageNumber);

    // The one copy that the shared-document render strategy interprets pages with.
    std::mutex sharedMutex;
    std::unique_ptr<Slot> sharedSlot;

    // Enough for the pages in view and the read-ahead around them; lists of far pages only
    // pin fonts and images.
    DisplayListCache lists{10};

private:
    void _checkPage(int pageNumber) const;

    int _pageCount;
    bool _treeCountTrue;
    QByteArray _password;
    qint64 _fileSize;
    QDateTime _fileModified;
    // Written once per page under _setupMutex, then only read; _known says which are written.
    std::vector<PageSetup> _setups;
    std::unique_ptr<std::atomic<bool>[]> _known;
    std::mutex _setupMutex;
    bool _treeLoaded = false;

    mutable std::mutex _poolMutex;
    std::vector<std::unique_ptr<Slot>> _free;
    int _opened = 0;

    std::mutex _textMutex;
    QHash<int, std::shared_ptr<const PdfPageText>> _texts;
    QList<int> _textOrder; // most recent last
    static constexpr int textCacheSize = 16;
};

} // namespace pdf_detail
