#pragma once

#include "pdf/pdf_document.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Opens a document for reading at `firstPage`, on a worker thread: the file, the sizes of the
// pages shown first (so that the UI thread can lay them out without reading the file), and the
// interpretation of the first page, started on the thread pool while the view gets ready for the
// document. The other pages' sizes are left for PageSizeLoader. Throws PdfError like
// PdfDocument::open(). A document opened early for the same path (EarlyOpening) is taken instead
// of opening the file again.
std::shared_ptr<PdfDocument> openForReading(const QString& path, const QString& password,
                                            int firstPage);

// The files named at start-up, opened on the work pool (with their first page interpreted) while
// the application and its window get ready, so that their reader tabs find them open. Each early
// document is taken once, by the first reading of its path; one nobody takes (the files went to
// another running program, a locked or broken file) is dropped with this object. One at a time,
// made on the UI thread; take() may be called from any thread.
class EarlyOpening {
public:
    explicit EarlyOpening(const QStringList& paths);
    ~EarlyOpening();
    EarlyOpening(const EarlyOpening&) = delete;
    EarlyOpening& operator=(const EarlyOpening&) = delete;

    // The document opened early for `path`, waiting for its opening to end; null when none was
    // opened for it, it has been taken already, or opening it failed (the caller opens it and
    // reports the failure as usual).
    static std::shared_ptr<PdfDocument> take(const QString& path);

private:
    struct Entry {
        QString path;
        QFuture<std::shared_ptr<PdfDocument>> opening;
    };
    QList<Entry> _entries;
};
