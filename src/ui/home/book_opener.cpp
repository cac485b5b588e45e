#include "ui/home/book_opener.h"

#include "ui/home/bookshelf_widget.h"
#include "ui/home/import_feedback.h"
#include "ui/home/vm/book_importer.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/reader_screen.h"

#include <QFileDialog>

BookOpener::BookOpener(DashboardViewModel* shelf, QWidget* anchor, QObject* parent)
    : QObject(parent)
    , _shelf(shelf)
    , _anchor(anchor)
    , _importer(new BookImporter(shelf, this)) {
    connect(_importer, &BookImporter::finished, this,
            [this](BookImporter::Outcome outcome, const QString& name, const QString& path) {
                if (outcome == BookImporter::Outcome::added ||
                    outcome == BookImporter::Outcome::alreadyExists) {
                    _imported(path);
                    return;
                }
                _importedAtPage.remove(path);
                if (_anchor)
                    showImportOutcome(_anchor, outcome, name, path);
            });
    connect(_shelf, &DashboardViewModel::changed, this, &BookOpener::_openWaiting);
}

QString BookOpener::pickPdf(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, tr("选择 PDF 文件"), QString(),
                                        QStringLiteral("PDF (*.pdf)"));
}

void BookOpener::openFiles(const QList<BookToOpen>& books) {
    _waiting << books;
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
    const QList<BookToOpen> books = std::exchange(_waiting, {});
    for (const BookToOpen& wanted : books) {
        if (const BookPtr book = _shelf->bookAt(wanted.path)) {
            _open(book, wanted.page);
            continue;
        }
        if (wanted.page > 0)
            _importedAtPage.insert(wanted.path, wanted.page);
        _importer->importBook(wanted.path, BookImporter::pickedName(wanted.path), QString());
    }
}

void BookOpener::_imported(const QString& path) {
    const int page = _importedAtPage.take(path);
    if (const BookPtr book = _shelf->bookAt(path))
        _open(book, page);
}

void BookOpener::_open(const BookPtr& book, int page) {
    // A new tab opens where the book was left; the page asked for is that place from now on.
    if (page > 0)
        book->lastReadPage = book->totalPages > 0 ? std::min(page, book->totalPages) : page;
    QWidget* content = BookshelfWidget::openBook(book, _shelf);
    // A tab that already shows the book goes there as a jump, which the way back undoes.
    if (auto* screen = qobject_cast<ReaderScreen*>(content); screen && page > 0)
        screen->readerViewModel()->controller()->jumpToPage(page);
}
