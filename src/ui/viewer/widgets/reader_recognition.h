#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DocumentSession;
class PdfView;
class QVBoxLayout;
class ReaderViewModel;
class ScanNoticeBar;

// Joins a reader tab to its session's text recognition: the pages first shown are looked at for
// a scan, the page in view steers which pages go first, the notice bar goes above the pages,
// and pages that get their text reach the search (their matches, and the pages still to come).
class ReaderRecognition : public QObject {
    Q_OBJECT
public:
    // The bar goes into `column` at `barIndex`. `md5` names the book's record of recognised text.
    ReaderRecognition(DocumentSession* session, PdfView* view, ReaderViewModel* reader, QString md5,
                      QVBoxLayout* column, int barIndex, QObject* parent);

    // The bar of the document now open, or null.
    ScanNoticeBar* bar() const;

private:
    void _opened();
    void _syncAwaiting();

    DocumentSession* _session;
    PdfView* _view;
    ReaderViewModel* _reader;
    QString _md5;
    QVBoxLayout* _column;
    int _barIndex;
    QPointer<ScanNoticeBar> _bar;
};
