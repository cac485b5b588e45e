#include "ui/viewer/widgets/custom_pdf_viewer.h"

#include "app/app_theme.h"
#include "pdf/pdf_text_searcher.h"

#include "ui/viewer/vm/reader_view_model.h"
#include <cmath>

CustomPdfViewer::CustomPdfViewer(ReaderViewModel* reader, QWidget* parent)
    : PdfView(reader->controller(), parent)
    , _reader(reader) {
    setBackground(AppTheme::lightTheme.surfaceContainerLow);
    setDoublePageMode(reader->isDoublePageMode());
    connect(reader, &ReaderViewModel::changed, this,
            [this] { setDoublePageMode(_reader->isDoublePageMode()); });
    connect(reader->controller(), &PdfViewController::pageChanged, this,
            [this](std::optional<int> page) {
                if (page)
                    _reader->setCurrentPage(*page);
            });
    connect(this, &PdfView::documentOpened, this, [this] {
        _reader->currentBook->totalPages = document()->pageCount();
        // Search matches are painted first, then whatever later layers add.
        PdfTextSearcher* searcher = _reader->textSearcher();
        addPagePainter(searchMatchPainter(*searcher));
        connect(searcher, &PdfTextSearcher::changed, viewport(), qOverload<>(&QWidget::update));
        connect(searcher, &PdfTextSearcher::currentMatchChanged, this, [this, searcher](int index) {
            if (index < 0 || index >= searcher->matches().size())
                return;
            // The match's line near the top of the view, with a little context above it.
            const PdfTextMatch& match = searcher->matches()[index];
            const double top = match.rects.isEmpty() ? 0.0 : match.rects.first().top();
            goToDestination({match.pageNumber, QPointF(std::nan(""), std::max(0.0, top - 60))});
        });
    });
    openDocument(reader->currentBook->path, reader->currentBook->lastReadPage);
}
