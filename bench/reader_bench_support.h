#pragma once

// What the reader benchmarks share: the book they open and when a page counts as sharp.

#include "domain/models/book.h"
#include "pdf/pdf_render_service.h"
#include "ui/viewer/widgets/pdf_view.h"
#include "utils/file_utils.h"

#include <QStringList>

#include <memory>

// The first *.pdf among the arguments, else the pgf manual of the corpus, as a book at page 1
// with its digest.
inline std::shared_ptr<Book> benchBook(const QStringList& args) {
    QString file = QStringLiteral(LEKTO_CORPUS_DIR "/real/pgfmanual.pdf");
    for (int i = 1; i < args.size(); ++i)
        if (args[i].endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            file = args[i];
    auto book = std::make_shared<Book>();
    book->path = file;
    book->name = file.section('/', -1);
    book->lastReadPage = 1;
    // As on the shelf: the digest names the book's annotations, which the tab loads as it opens.
    book->md5 = FileUtils::md5OfFile(file).value_or(QString());
    return book;
}

// The page's bitmap at the view's zoom is there to be painted.
inline bool pageSharp(PdfView* view, int page) {
    PdfRenderRequest request;
    request.pageNumber = page;
    request.scale = view->zoom();
    request.devicePixelRatio = view->devicePixelRatioF();
    return !view->renderService()->cachedImage(request).isNull();
}
