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

    // Opens each file in its tab, in order, once the shelf has been read.
    void openFiles(const QStringList& paths);

private:
    void _openWaiting();
    void _imported(const QString& path);

    DashboardViewModel* _shelf;
    QPointer<QWidget> _anchor;
    BookImporter* _importer;
    QStringList _waiting;
};
