#pragma once

// Private to src/pdf/tools: the MuPDF side of the PDF tools. Same rules as mupdf_engine.h: every
// fz_try block touches plain C values only and failures leave as PdfError after the block.

#include "pdf/detail/mupdf_engine.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>

namespace pdf_detail {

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
    static std::unique_ptr<ToolDoc> openMemory(ToolContext& context, const QByteArray& data);
    static std::unique_ptr<ToolDoc> create(ToolContext& context);
    ~ToolDoc();
    ToolDoc(const ToolDoc&) = delete;
    ToolDoc& operator=(const ToolDoc&) = delete;

    int pageCount();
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

// Appends every page of `src` to `dst`, with its links, and hangs src's outline under a new
// top-level entry titled `title` (an entry pointing at the first appended page even when src has
// no outline). Returns false when `step` stopped it.
bool appendDocument(ToolDoc& dst, ToolDoc& src, const QString& title, const Step& step);

// Writes the pages named in `pageList` ("3,1,2") of `input` to `output`, pruning links and
// outline entries that point at pages left out.
void retainPages(const QString& input, const QByteArray& pageList, const QString& output);

// Adds `degrees` (a multiple of 90) to page `index`'s rotation.
void rotatePage(ToolDoc& doc, int index, int degrees);

// A watermark made as a one-page PDF, drawn on pages of another document.
class Stamp {
public:
    // `stamp` is a document whose first page holds the mark; its size is the mark's size.
    Stamp(ToolDoc& target, ToolDoc& stamp);
    QSizeF size() const { return _size; }
    // Draws the mark on page `index`: `placement` maps the mark's own space (points, y up,
    // origin bottom-left) into the page as shown (points, y down, origin top-left, after the
    // page's rotation). The page's existing content is isolated so that it cannot disturb the mark.
    void drawOn(int index, const std::function<QTransform(QSizeF shownPage)>& placement);

private:
    ToolDoc& _target;
    pdf_obj* _xobject = nullptr; // owned by the target document
    QSizeF _size;
};

// Images of the document wider than `maxDpi` allows across the page that shows them are
// scaled down and stored as JPEG. Returns false when `step` stopped it.
bool downsampleImages(ToolDoc& doc, double maxDpi, const Step& step);

// Writes the whole document compactly: every object that is not a stream packed into deflated
// object streams, and a deflated cross-reference stream. MuPDF's own writer spells every object
// out, which makes files that came with object streams (most made by TeX) two or three times
// larger. Keeps the object numbers, so the document should have just been written with garbage
// collection and renumbering. Not for encrypted documents.
void writeCompact(ToolDoc& doc, const QString& path);

// Writes the document with one of MuPDF's document writers ("docx", "odt").
bool writeAs(ToolDoc& doc, const QString& path, const char* format, const Step& step);

} // namespace pdf_detail
