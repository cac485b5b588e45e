/*
 * Makes the shared shelf model and cover loader on first request and deletes both when the
 * application object is destroyed. The two pointers are the only state, and null means not made
 * yet.
 */
#include "ui/home/vm/app_scope.h"

#include "data/cover_loader.h"
#include "pdf/pdf_document.h"
#include "ui/home/vm/dashboard_view_model.h"
#include "utils/work_pool.h"

#include <QCoreApplication>
#include <QtConcurrent>

namespace {

DashboardViewModel* shelf = nullptr;
CoverLoader* covers = nullptr;

void registerRelease() {
    // A static local is initialised once, so reset is registered a single time even when the
    // objects are made again after a reset.
    static const bool registered = [] {
        qAddPostRoutine(AppScope::reset);
        return true;
    }();
    Q_UNUSED(registered);
}

QImage renderCover(const QString& path, int width) {
    return PdfDocument::open(path)->renderCover(width);
}

} // namespace

namespace AppScope {

DashboardViewModel* dashboardViewModel() {
    if (!shelf) {
        registerRelease();
        shelf =
            new DashboardViewModel(std::make_unique<BookRepository>(QStringLiteral("bookshelf")));
    }
    return shelf;
}

CoverLoader* coverLoader() {
    if (!covers) {
        registerRelease();
        covers = new CoverLoader(CoverCache(), renderCover);
        // Expire old covers once per start, away from the UI thread.
        (void)QtConcurrent::run(workPool(), [cache = covers->cache()] { cache.prune(); });
    }
    return covers;
}

void reset() {
    // Clearing each pointer lets the next request start afresh and makes a second reset harmless.
    delete covers;
    covers = nullptr;
    delete shelf;
    shelf = nullptr;
}

} // namespace AppScope
