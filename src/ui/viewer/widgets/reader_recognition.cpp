/*
 * Keeps a reader's search, its notice bar and the session's text recognition in step through
 * signal connections made at construction and again for each opened document. Page changes and the
 * first pages shown flow into the recognition; its progress and state flow back through
 * _syncAwaiting to the searcher. The recognition and the searcher are fetched anew on each use,
 * since either can be null.
 */
#include "ui/viewer/widgets/reader_recognition.h"

#include "pdf/pdf_text_searcher.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/vm/page_recognition.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/pdf_view.h"
#include "ui/viewer/widgets/scan_notice_bar.h"

#include <QVBoxLayout>

ReaderRecognition::ReaderRecognition(DocumentSession* session, PdfView* view,
                                     ReaderViewModel* reader, QString md5, QVBoxLayout* column,
                                     int barIndex, QObject* parent)
    : QObject(parent)
    , _session(session)
    , _view(view)
    , _reader(reader)
    , _md5(std::move(md5))
    , _column(column)
    , _barIndex(barIndex) {
    connect(session, &DocumentSession::opened, this, &ReaderRecognition::_opened);
    connect(session, &DocumentSession::pageTextChanged, this, [this](int page) {
        if (PdfTextSearcher* searcher = _reader->textSearcher())
            searcher->notePageTextChanged(page);
    });
    // The search is made on first use: it hears of the pages still to come then.
    connect(reader, &ReaderViewModel::changed, this, &ReaderRecognition::_syncAwaiting);
    connect(reader->controller(), &PdfViewController::pageChanged, this,
            [this](std::optional<int> page) {
                // The signal can come without a page, or while there is no recognition; the
                // steering then stays as it was.
                if (page && _session->recognition())
                    _session->recognition()->setCurrentPage(*page);
            });
    // The pages shown first tell a scan; they are read after they are shown, not in their way.
    connect(view, &PdfView::firstPagesShown, this, [this] {
        PageRecognition* recognition = _session->recognition();
        if (!recognition || recognition->state() != PageRecognition::State::loading)
            return;
        // With page 12 in view, pages 12 and 13 are looked at; with no current page, pages 1 and
        // 2.
        const int first = _view->currentPage().value_or(1);
        recognition->setCurrentPage(first);
        recognition->load(_md5, {first, first + 1});
    });
}

ScanNoticeBar* ReaderRecognition::bar() const {
    return _bar;
}

void ReaderRecognition::_opened() {
    // The former document's bar has to go before the new one is inserted, so that two bars never
    // stand in the column. On the first opening the pointer is null and the delete does nothing.
    delete _bar;
    PageRecognition* recognition = _session->recognition();
    _bar = new ScanNoticeBar(recognition, _column->parentWidget());
    _column->insertWidget(_barIndex, _bar);
    connect(recognition, &PageRecognition::progressChanged, this,
            &ReaderRecognition::_syncAwaiting);
    connect(recognition, &PageRecognition::stateChanged, this, &ReaderRecognition::_syncAwaiting);
}

void ReaderRecognition::_syncAwaiting() {
    PageRecognition* recognition = _session->recognition();
    PdfTextSearcher* searcher = _reader->textSearcher();
    // A searcher made for another document is left alone, because these page numbers would mean
    // different pages there.
    if (!recognition || !searcher || searcher->document() != _session->document())
        return;
    // In every state but running the list is empty, which takes back any pages announced earlier.
    searcher->setPagesAwaitingText(recognition->state() == PageRecognition::State::running
                                       ? recognition->pagesAwaitingText()
                                       : QList<int>());
}
