#include "ui/viewer/widgets/split/secondary_pdf_viewer.h"

SecondaryPdfViewer::SecondaryPdfViewer(const QString& path, PdfViewController* controller,
                                       QWidget* parent)
    : PdfView(controller, parent)
    , _controller(controller) {
    setAccessibleName(tr("第二个文档"));
    setRenderCacheBytes(kCacheBytes);
    // Web links of the second document are not followed.
    setUrlHandler([](const QString&) {});
    openDocument(path, 1);
}

SecondaryPdfViewer::~SecondaryPdfViewer() {
    // The controller outlives the view; it must not keep the file open.
    _controller->reportDocument(nullptr);
}
