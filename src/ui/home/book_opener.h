#pragma once

#include "domain/models/book.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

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

    // Opens each file in its tab, in order; reads the shelf first when it has not been read.
    void openFiles(const QStringList& paths);
    // Opens the book read last at its page, once the shelf has been read; nothing when no book
    // was ever opened.
    void openLastRead();

private:
    void _openWaiting();
    void _imported(const QString& path);

    DashboardViewModel* _shelf;
    QPointer<QWidget> _anchor;
    BookImporter* _importer;
    QStringList _waiting;
    bool _lastReadWaiting = false;
};
