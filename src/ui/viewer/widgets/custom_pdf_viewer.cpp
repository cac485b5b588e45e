#include "ui/viewer/widgets/custom_pdf_viewer.h"

#include "app/app_theme.h"
#include "ui/viewer/vm/reader_view_model.h"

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
    connect(this, &PdfView::documentOpened, this,
            [this] { _reader->currentBook->totalPages = document()->pageCount(); });
    openDocument(reader->currentBook->path, reader->currentBook->lastReadPage);
}
