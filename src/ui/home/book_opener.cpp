#include "ui/home/book_opener.h"

#include "ui/home/bookshelf_widget.h"
#include "ui/home/import_feedback.h"
#include "ui/home/vm/book_importer.h"
#include "ui/home/vm/dashboard_view_model.h"

#include <QFileDialog>

BookOpener::BookOpener(DashboardViewModel* shelf, QWidget* anchor, QObject* parent)
    : QObject(parent)
    , _shelf(shelf)
    , _anchor(anchor)
    , _importer(new BookImporter(shelf, this)) {
    connect(_importer, &BookImporter::finished, this,
            [this](BookImporter::Outcome outcome, const QString& name, const QString& path) {
                if (outcome == BookImporter::Outcome::added ||
                    outcome == BookImporter::Outcome::alreadyExists)
                    _imported(path);
                else if (_anchor)
                    showImportOutcome(_anchor, outcome, name, path);
            });
    connect(_shelf, &DashboardViewModel::changed, this, &BookOpener::_openWaiting);
}

QString BookOpener::pickPdf(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, tr("选择 PDF 文件"), QString(),
                                        QStringLiteral("PDF (*.pdf)"));
}

void BookOpener::openFiles(const QStringList& paths) {
    _waiting << paths;
    // Files named at start are what the user waits for: with the shelf read now (a millisecond)
    // their reader tabs are made before the window's first frame, instead of after the shelf's.
    if (!_shelf->isLoaded())
        _shelf->loadBooks();
    _openWaiting();
}

void BookOpener::openLastRead() {
    _lastReadWaiting = true;
    _openWaiting();
}

void BookOpener::_openWaiting() {
    // Before the shelf is read, a new book would be lost when it is.
    if (!_shelf->isLoaded())
        return;
    if (std::exchange(_lastReadWaiting, false)) {
        if (const BookPtr book = _shelf->lastReadBook())
            BookshelfWidget::openBook(book, _shelf);
    }
    const QStringList paths = std::exchange(_waiting, {});
    for (const QString& path : paths) {
        if (_shelf->isBookExists(path))
            _imported(path);
        else
            _importer->importBook(path, BookImporter::pickedName(path), QString());
    }
}

void BookOpener::_imported(const QString& path) {
    if (const BookPtr book = _shelf->bookAt(path))
        BookshelfWidget::openBook(book, _shelf);
}
