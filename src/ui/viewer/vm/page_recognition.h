#pragma once

#include "pdf/pdf_document.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// Text recognition of a scanned book in the reader. It tells a scan from the first pages shown
// (no characters, an image), offers to recognise it once per book, and then recognises the pages
// without text in the background on the work pool, a few at once, those nearest the page in view
// first. Each page's text goes into the document (PdfDocument::setRecognisedText), so search,
// selection and markup read it as the page's own, and into the book's record beside its notes
// (OcrTextStore), from which the next opening takes every page recognised so far at once.
//
// Closing never waits: the workers stop at their next check and what was recognised is written.
// UI thread only.
class PageRecognition : public QObject {
    Q_OBJECT
public:
    enum class State {
        loading,  // the record and the first pages are being looked at
        none,     // nothing to offer: the book has text, or the offer was turned down
        offered,  // a scan without recognised text: the reader offers to recognise it
        running,  // pages are being recognised
        finished, // every page without text of its own has been recognised
        failed,   // recognition cannot run (no language installed); see error()
    };

    explicit PageRecognition(std::shared_ptr<PdfDocument> document, QObject* parent = nullptr);
    ~PageRecognition() override;

    // Reads the book's record (by its content digest) and looks at the pages first shown; the
    // state leaves `loading` once both are done. Recognition goes on by itself when it was asked
    // for earlier and pages are missing.
    void load(const QString& md5, const QList<int>& firstPages);

    State state() const { return _state; }
    QString error() const { return _error; }
    // Recognises every page that has no text of its own and is not recognised yet.
    void start();
    // The offer is not made again for this book.
    void dismissOffer();
    // The page in view: the pages nearest it are recognised next.
    void setCurrentPage(int pageNumber);

    int pageCount() const { return _document->pageCount(); }
    // Pages done: recognised now or earlier, or found to have text of their own.
    int donePageCount() const { return pageCount() - int(_awaiting.size()); }
    // Pages whose text is still to come while recognition runs, in page order.
    const QList<int>& pagesAwaitingText() const { return _awaiting; }
    // Pages this object had recognised (not those taken from the record).
    int recognisedCount() const { return _recognisedHere; }

Q_SIGNALS:
    void stateChanged();
    void progressChanged();
    // The page's text is now its recognised text: readers that kept the page's text reload it.
    void pageTextChanged(int pageNumber);

private:
    struct Shared;
    void _loaded(bool scan, bool hasRecord, bool offerDismissed, bool requested,
                 QList<int> recognised);
    void _pageDone(int pageNumber, bool recognised);
    void _setState(State state);
    void _fail(const QString& message);
    // Writes the record, one write at a time: pages that come in during a write go in the next.
    static void _save(const std::shared_ptr<Shared>& shared);
    // Writes the record when enough pages came in since the last write, or `always` when any did.
    static void _saveIfDue(const std::shared_ptr<Shared>& shared, bool always);

    std::shared_ptr<PdfDocument> _document;
    std::shared_ptr<Shared> _shared;
    State _state = State::loading;
    QString _error;
    QList<int> _awaiting;
    int _recognisedHere = 0;
    int _workers = 0;
};
