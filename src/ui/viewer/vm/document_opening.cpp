#include "ui/viewer/vm/document_opening.h"
#include "utils/work_pool.h"

#include <QDir>
#include <QtConcurrent>

#include <algorithm>
#include <mutex>

namespace {

// The one early opening, guarded by `currentMutex` so that it cannot go while a worker takes
// from it.
std::mutex currentMutex;
EarlyOpening* current = nullptr;

// The page's sizes around `shown` and, on another worker, its interpretation.
void prepareFirstPages(const std::shared_ptr<PdfDocument>& document, int firstPage) {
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
}

} // namespace

std::shared_ptr<PdfDocument> openForReading(const QString& path, const QString& password,
                                            int firstPage) {
    std::shared_ptr<PdfDocument> document = password.isEmpty() ? EarlyOpening::take(path) : nullptr;
    if (!document)
        document = PdfDocument::open(path, password);
    prepareFirstPages(document, firstPage);
    return document;
}

EarlyOpening::EarlyOpening(const QStringList& paths) {
    for (const QString& path : paths)
        _entries.push_back({QDir::cleanPath(path), QtConcurrent::run(workPool(), [path] {
                                try {
                                    // Most books open where they were left; a first one starts on
                                    // page 1.
                                    std::shared_ptr<PdfDocument> document = PdfDocument::open(path);
                                    prepareFirstPages(document, 1);
                                    return document;
                                } catch (const PdfError&) {
                                    return std::shared_ptr<PdfDocument>();
                                }
                            })});
    const std::lock_guard lock(currentMutex);
    current = this;
}

EarlyOpening::~EarlyOpening() {
    QList<Entry> left;
    {
        const std::lock_guard lock(currentMutex);
        current = nullptr;
        left.swap(_entries);
    }
    for (Entry& entry : left)
        entry.opening.waitForFinished();
}

std::shared_ptr<PdfDocument> EarlyOpening::take(const QString& path) {
    QFuture<std::shared_ptr<PdfDocument>> opening;
    {
        const std::lock_guard lock(currentMutex);
        if (!current)
            return nullptr;
        QList<Entry>& entries = current->_entries;
        const QString clean = QDir::cleanPath(path);
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry& entry) { return entry.path == clean; });
        if (found == entries.end())
            return nullptr;
        opening = found->opening;
        entries.erase(found);
    }
    return opening.result();
}
