/*
 * Routes by suffix, ignoring case: a PDF goes through a BookImporter and its shelf entry is opened
 * when the import reports back, while a file of another kind goes straight to the desktop.
 */
#include "ui/pdftools/result_opener.h"

#include "ui/home/bookshelf_widget.h"
#include "ui/home/vm/app_scope.h"
#include "ui/home/vm/book_importer.h"
#include "ui/home/vm/dashboard_view_model.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ResultOpener {

namespace {

void openShelved(DashboardViewModel* shelf, const QString& path) {
    // The import reports a path, so the book is found again by it; without a match nothing opens.
    for (const BookPtr& book : shelf->books())
        if (book->path == path) {
            BookshelfWidget::openBook(book, shelf);
            return;
        }
}

} // namespace

void open(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    DashboardViewModel* shelf = AppScope::dashboardViewModel();
    // Parented to the application because it has to outlive this call; deleteLater() frees it
    // without destroying the sender inside its own signal.
    auto* importer = new BookImporter(shelf, QCoreApplication::instance());
    QObject::connect(
        importer, &BookImporter::finished, importer,
        [importer, shelf](BookImporter::Outcome outcome, const QString&, const QString& added) {
            importer->deleteLater();
            if (outcome != BookImporter::Outcome::unreadable)
                openShelved(shelf, added);
        });
    importer->importBook(path, BookImporter::pickedName(path), {});
}

} // namespace ResultOpener
