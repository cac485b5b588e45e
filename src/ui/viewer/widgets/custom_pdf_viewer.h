#pragma once

#include "ui/viewer/widgets/pdf_view.h"

class DocumentSession;
class ReaderViewModel;
struct AppSettings;
struct FileLinkTarget;

// The reader's main PDF view: the tab's book at its last-read page, laid out as the reader model
// says, every page change written back to the book. It asks for the password of an encrypted
// file, and opens links to other PDF files in tabs of their own.
class CustomPdfViewer : public PdfView {
    Q_OBJECT
public:
    // Shows the tab's book through its `session`.
    CustomPdfViewer(ReaderViewModel* reader, DocumentSession* session, QWidget* parent = nullptr);

private:
    void _askPassword(bool wrongBefore);
    // The reader's page layout (one page, two side by side, or continuous).
    void _applyPageMode();
    // The page cache and read-ahead of the stored settings, at open and after each save.
    void _applyRenderSettings(const AppSettings& settings);
    void _openLink(const QString& url);
    void _openLinkedPdf(const FileLinkTarget& target);

    ReaderViewModel* _reader;
};
