#pragma once

#include "domain/models/book.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QStringList>

// A file to open and, when one was asked for, the page to show.
struct BookToOpen {
    QString path;
    int page = 0; // 1-based; 0: where the book was left
};
Q_DECLARE_METATYPE(BookToOpen)

class BookImporter;
class DashboardViewModel;
class QWidget;

// Opens books in reader tabs: a book on the shelf, or a file named on the command line, which
// first goes on the shelf when it is not there yet. UI thread only.
class BookOpener : public QObject {
    Q_OBJECT
public:
    // `anchor` shows what went wrong with a file (unreadable, not a PDF).
    BookOpener(DashboardViewModel* shelf, QWidget* anchor, QObject* parent = nullptr);

    // Asks for one PDF file with the system's picker; empty when cancelled.
    static QString pickPdf(QWidget* parent);

    // Opens each file in its tab, in order; reads the shelf first when it has not been read. A
    // book asked for at a page goes there, in the tab that already shows it too (a page past the
    // end: the last).
    void openFiles(const QList<BookToOpen>& books);
    // Opens the book read last at its page, once the shelf has been read; nothing when no book
    // was ever opened.
    void openLastRead();

private:
    void _openWaiting();
    void _imported(const QString& path);
    void _open(const BookPtr& book, int page);

    DashboardViewModel* _shelf;
    QPointer<QWidget> _anchor;
    BookImporter* _importer;
    QList<BookToOpen> _waiting;
    QHash<QString, int> _importedAtPage; // books on their way to the shelf, by path

    bool _lastReadWaiting = false;
};
