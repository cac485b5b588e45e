#include "ui/viewer/widgets/split/secondary_pdf_viewer.h"

#include "data/app_settings.h"
#include "ui/common/app_theme.h"

SecondaryPdfViewer::SecondaryPdfViewer(const QString& path, PdfViewController* controller,
                                       QWidget* parent)
    : PdfView(controller, parent)
    , _controller(controller) {
    setAccessibleName(tr("第二个文档"));
    setRenderCacheBytes(kCacheBytes);
    // Read beside the first document, in the same page colours.
    setPageColours(AppSettings::load().pageColoursToDraw());
    connect(AppSettings::notifier(), &SettingsNotifier::saved, this,
            [this] { setPageColours(AppSettings::load().pageColoursToDraw()); });
    // Web links of the second document are not followed.
    setUrlHandler([](const QString&) {});
    openDocument(path, 1);
}

SecondaryPdfViewer::~SecondaryPdfViewer() {
    // The controller outlives the view; it must not keep the file open.
    _controller->reportDocument(nullptr);
}
