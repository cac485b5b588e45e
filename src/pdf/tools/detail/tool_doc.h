#pragma once

// Private to src/pdf/tools: what every PDF tool's MuPDF side shares. Same rules as
// mupdf_engine.h: every fz_try block touches plain C values only and failures leave as PdfError
// after the block.

#include "pdf/detail/mupdf_engine.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace pdf_detail {

// A MuPDF failure, copied out of the fz_catch block.
struct ToolFailure {
    bool failed = false;
    char message[512] = {};
    void capture(fz_context* ctx);
    // Throws PdfError with `text` for the user and MuPDF's message as the detail.
    void raiseIfFailed(const QString& text) const;
    // The same for a file that could not be written.
    void raiseIfWriteFailed() const;
};

// One MuPDF context for one tool run; every document of the run uses it.
class ToolContext {
public:
    ToolContext();
    ~ToolContext();
    ToolContext(const ToolContext&) = delete;
    ToolContext& operator=(const ToolContext&) = delete;
    fz_context* ctx = nullptr;
};

// A PDF document of a tool run. Destroy it before its context.
class ToolDoc {
public:
    // Throws PdfError: missingFile, notPdf, damaged, passwordProtected (no or a wrong password).
    static std::unique_ptr<ToolDoc> open(ToolContext& context, const QString& path,
                                         const QString& password = {});
    // `failureText` is what the user reads when the bytes are not a PDF.
    static std::unique_ptr<ToolDoc> openMemory(ToolContext& context, const QByteArray& data,
                                               const QString& failureText);
    static std::unique_ptr<ToolDoc> create(ToolContext& context);
    ~ToolDoc();
    ToolDoc(const ToolDoc&) = delete;
    ToolDoc& operator=(const ToolDoc&) = delete;

    int pageCount();
    // Throws PdfError (damaged, naming `path`) unless every page of the file can be read: it has
    // pages, each page object is there, and where MuPDF had to repair the file (a cut or broken
    // one) no page's content is among the objects that are missing. A tool that copies pages would
    // otherwise leave out what it could not read and report success.
    void requireWhole(const QString& path);
    bool isEncrypted();
    // Writes the whole document to `path` (a full rewrite, never incremental).
    void save(const QString& path, const pdf_write_options& options);

    fz_context* ctx;
    pdf_document* doc;

private:
    ToolDoc(fz_context* ctx, pdf_document* doc, QByteArray data = {});
    QByteArray _data; // the bytes a document opened from memory reads
};

// Called after each page; false stops the work.
using Step = std::function<bool(int done, int total)>;

} // namespace pdf_detail
