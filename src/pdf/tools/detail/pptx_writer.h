#pragma once

// Private to src/pdf/tools: a presentation file (Office Open XML) of pictures with text boxes
// over them, zipped with MuPDF's zip writer.

#include "pdf/tools/detail/page_content.h"

namespace pdftools::detail {

// One slide per call to addSlide; the file is complete after close(). Every slide has the size
// given at the start; a page of other proportions is fitted into it, centred.
class PptxWriter {
public:
    // Throws PdfError when the file cannot be made.
    PptxWriter(fz_context* ctx, const QString& path, QSizeF slidePoints);
    ~PptxWriter();
    PptxWriter(const PptxWriter&) = delete;
    PptxWriter& operator=(const PptxWriter&) = delete;

    // The page's picture (PNG) filling its place on the slide, and its text runs as text boxes
    // where the page shows them. Throws PdfError.
    void addSlide(const QByteArray& png, const PageContent& page);
    // Writes the parts that list the slides and closes the file. Throws PdfError.
    void close();

private:
    void _put(const QString& name, const QByteArray& data, bool compress = true);

    fz_context* _ctx;
    fz_zip_writer* _zip = nullptr;
    qint64 _slideWidth = 0; // EMU
    qint64 _slideHeight = 0;
    int _slides = 0;
};

} // namespace pdftools::detail
