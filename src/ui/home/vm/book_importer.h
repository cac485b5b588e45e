#pragma once

#include "domain/models/book.h"

#include <QObject>

class DashboardViewModel;

// Puts one picked or dropped PDF on the shelf: checks that it is new, readable and really a PDF
// (the engine opens it: a name ending in .pdf proves nothing), computes its digest and size off
// the UI thread, then hands the new book to the shelf. UI thread only.
class BookImporter : public QObject {
    Q_OBJECT
public:
    enum class Outcome { added, alreadyExists, unreadable, notPdf };

    explicit BookImporter(DashboardViewModel* shelf, QObject* parent = nullptr);

    // `fileFormat` is "PDF" for dropped files and empty for picked ones. The outcome arrives
    // through `finished`; `alreadyExists` is known at once and reported before this returns.
    void importBook(const QString& path, const QString& name, const QString& fileFormat);

    // The name a picked file gets: its file name up to, not including, the first ".".
    static QString pickedName(const QString& path);
    // The name a dropped file gets: its last path segment, extension included.
    static QString droppedName(const QString& path);

Q_SIGNALS:
    void finished(BookImporter::Outcome outcome, const QString& name, const QString& path);

private:
    DashboardViewModel* _shelf;
};
