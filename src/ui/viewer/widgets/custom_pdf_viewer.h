#pragma once

#include "ui/viewer/widgets/pdf_view.h"

class ReaderViewModel;

// The reader's main PDF view: the tab's book at its last-read page, laid out as the reader model
// says, every page change written back to the book.
class CustomPdfViewer : public PdfView {
    Q_OBJECT
public:
    explicit CustomPdfViewer(ReaderViewModel* reader, QWidget* parent = nullptr);

private:
    ReaderViewModel* _reader;
};
