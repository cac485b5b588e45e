#pragma once

#include "ui/viewer/widgets/pdf_view.h"

// The split view's second PDF: read only, at page 1, with the engine's defaults and a bitmap
// budget of its own (kCacheBytes) so that it cannot push the main document's pages out. Its
// file and bitmaps are released with the view.
class SecondaryPdfViewer : public PdfView {
    Q_OBJECT
public:
    static constexpr qint64 kCacheBytes = 100LL * 1024 * 1024;

    // The controller belongs to the reader model and outlives the view.
    SecondaryPdfViewer(const QString& path, PdfViewController* controller,
                       QWidget* parent = nullptr);
    ~SecondaryPdfViewer() override;

private:
    PdfViewController* _controller;
};
