#pragma once

#include "pdf/annotations/pdf_comments.h"
#include "pdf/pdf_document.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

// The comments of the annotations already in a document, read off the UI thread a page at a time
// and kept: the pages a view shows when it asks for them, and every page in order once a list
// of them is wanted. One page is read at a time, each taking its own turn on the file, so a
// document with thousands of annotations never holds up the rendering of the page in view.
// Asked-for pages go before the pages read in order. A page that cannot be read has none.
// UI thread only; reads still running when it goes are dropped.
class PdfCommentStore : public QObject {
    Q_OBJECT
public:
    explicit PdfCommentStore(std::shared_ptr<PdfDocument> document, QObject* parent = nullptr);

    int pageCount() const { return _document->pageCount(); }
    // The page's comments, or null while they are not read. The list stays where it is only
    // until the next page is read: copy what is kept.
    const QList<PdfComment>* comments(int pageNumber) const;
    // Reads pages first..last that are not read yet, before anything else.
    void want(int first, int last);
    // Reads every page, from page 1 on.
    void readAll();
    // How many pages from page 1 on are read without a gap.
    int pagesReadInOrder() const { return _inOrder; }
    bool isComplete() const { return _inOrder == pageCount(); }

Q_SIGNALS:
    void pageRead(int pageNumber);

private:
    void _next();
    void _finished(int pageNumber, QList<PdfComment> comments);

    std::shared_ptr<PdfDocument> _document;
    QHash<int, QList<PdfComment>> _read;
    QList<int> _wanted;
    bool _all = false;
    bool _running = false;
    int _inOrder = 0;
};

// A comment's date as the reader shows it: local time to the minute; empty when it has none.
QString commentDateText(const QDateTime& date);
