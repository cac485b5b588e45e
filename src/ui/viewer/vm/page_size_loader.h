#pragma once

#include "pdf/pdf_document.h"

#include <QList>
#include <QObject>
#include <QSizeF>

#include <memory>

// Every page's size for laying a document out, read off the UI thread so that the first page
// shows before the rest is known (reading them all takes a pass over the whole file: a few
// hundred milliseconds for a 1300-page manual). Until then, a page whose size has not been read
// stands in with the size of page 1, which most documents use throughout.
//
// UI thread only; the read runs on the global thread pool and its result is dropped once this
// object is gone.
class PageSizeLoader : public QObject {
    Q_OBJECT
public:
    explicit PageSizeLoader(std::shared_ptr<PdfDocument> document, QObject* parent = nullptr);

    // One size per page: the real one where it is known, page 1's elsewhere. Never reads the file.
    QList<QSizeF> sizes() const;
    // The same for one page, also without a loader (a panel on a document nobody loads for).
    static QSizeF sizeOf(const PdfDocument& document, int pageNumber);
    bool isComplete() const { return _complete; }
    // Starts reading the sizes not known yet; loaded() follows. Once only.
    void load();

Q_SIGNALS:
    void loaded();

private:
    std::shared_ptr<PdfDocument> _document;
    bool _started = false;
    bool _complete = false;
};
