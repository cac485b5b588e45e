/*
 * Converts a PDF to another format, choosing one of several routes by the requested format. Word
 * and OpenDocument text go page by page through a MuPDF document writer, workbooks and slides are
 * handed to their own converters, and text and images are produced from an opened PdfDocument. The
 * routes implemented here write to the temporary path of an OutputFile and commit only after the
 * last page has succeeded, so a failure or cancellation leaves by exception before any commit.
 */
#include "pdf/pdf_document.h"
#include "pdf/tools/detail/office_convert.h"
#include "pdf/tools/detail/tool_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace pdftools {

using namespace detail;

namespace {

// Errors are recorded in `failure` rather than thrown, so that the caller raises them as C++
// exceptions once MuPDF's own error handling has ended.
void writePage(fz_context* ctx, fz_document_writer* writer, pdf_document* doc, int index,
               ToolFailure& failure) {
    fz_page* page = nullptr;
    // MuPDF reports errors by longjmp; without this the pointer assigned inside the try could be
    // lost before fz_always drops it.
    fz_var(page);
    fz_try(ctx) {
        page = fz_load_page(ctx, &doc->super, index);
        fz_device* dev = fz_begin_page(ctx, writer, fz_bound_page(ctx, page));
        fz_run_page(ctx, page, dev, fz_identity, nullptr);
        fz_end_page(ctx, writer);
    }
    fz_always(ctx) {
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
}

// Writes the document with one of MuPDF's document writers ("docx", "odt"). Returns false when
// `step` stopped it.
bool writeAs(ToolDoc& doc, const QString& path, const char* format, const Step& step) {
    fz_context* ctx = doc.ctx;
    // Keeps the encoded path alive, since `cpath` only points into it.
    const QByteArray native = QFile::encodeName(path);
    const char* cpath = native.constData();
    fz_document_writer* writer = nullptr;
    ToolFailure failure;
    fz_var(writer);
    fz_try(ctx) {
        writer = fz_new_document_writer(ctx, cpath, format, nullptr);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfWriteFailed();
    // Declared once the writer is known to exist, so it is dropped on every way out: success, a
    // failed page or a stop.
    struct WriterGuard {
        fz_context* ctx;
        fz_document_writer* writer;
        ~WriterGuard() { fz_drop_document_writer(ctx, writer); }
    } guard{ctx, writer};

    const int count = doc.pageCount();
    for (int i = 0; i < count; ++i) {
        writePage(ctx, writer, doc.doc, i, failure);
        failure.raiseIfFailed(PdfError::tr("第 %1 页无法转换").arg(i + 1));
        if (step && !step(i + 1, count))
            return false;
    }
    fz_try(ctx) {
        // Closing completes the output and can itself fail, so it is checked separately; dropping
        // the writer in the guard would not report that.
        fz_close_document_writer(ctx, writer);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfWriteFailed();
    return true;
}

// docx and odt through MuPDF's document writers.
QStringList convertWithWriter(const QString& input, const char* writer, const Output& output,
                              const Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    if (!writeAs(*doc, out.tempPath(), writer, stepsFrom(progress, 0, doc->pageCount())))
        throw PdfToolCancelled();
    out.commit();
    return {out.path()};
}

QStringList convertToText(const PdfDocument& doc, const QString& input, const Output& output,
                          const Progress& progress) {
    const int count = doc.pageCount();
    OutputFile out(output.path, output.replace, {input});
    QFile file(out.tempPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(PdfError::tr("无法写入输出文件：%1").arg(file.errorString()));
    for (int page = 1; page <= count; ++page) {
        // A form feed ends each page, as text extractors do.
        const QByteArray text = doc.pageText(page)->text().toUtf8() + "\n\f";
        // A short count is a failure too, not only -1.
        if (file.write(text) != text.size())
            fail(PdfError::tr("无法写入输出文件：%1").arg(file.errorString()));
        advanceOrStop(progress, page, count);
    }
    // QFile buffers its writes, so a full disk may show only here, before the commit.
    if (!file.flush())
        fail(PdfError::tr("无法写入输出文件：%1").arg(file.errorString()));
    file.close();
    out.commit();
    return {out.path()};
}

// One image per page, named "<base>-<page>.<suffix>" beside the output path.
QStringList convertToImages(const PdfDocument& doc, const QString& input, ConvertFormat format,
                            const Output& output, int dpi, const Progress& progress) {
    if (dpi < 10 || dpi > 1200)
        fail(PdfError::tr("分辨率必须在 10 到 1200 之间"));
    const int count = doc.pageCount();
    const QFileInfo info(output.path);
    const char* kind = format == ConvertFormat::png ? "PNG" : "JPEG";
    const QString suffix =
        format == ConvertFormat::png ? QStringLiteral("png") : QStringLiteral("jpg");
    std::vector<std::unique_ptr<OutputFile>> outs;
    for (int page = 1; page <= count; ++page) {
        // The suffix of the output path is replaced: "report.v2.png" gives "report.v2-3.png" for
        // page 3.
        const QString name =
            QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(page).arg(suffix);
        outs.push_back(std::make_unique<OutputFile>(info.absoluteDir().filePath(name),
                                                    output.replace, QStringList{input}));
    }
    for (int page = 1; page <= count; ++page) {
        // PDF units are 1/72 inch, so 150 dpi gives a scale of about 2.08; dividing by 72 as an
        // integer would give 2.
        const QImage image = doc.renderPage(page, dpi / 72.0);
        // Pages count from 1 but `outs` from 0. The 90 is JPEG quality; PNG stays lossless
        // whatever its value.
        if (image.isNull() || !image.save(outs[size_t(page - 1)]->tempPath(), kind, 90))
            fail(PdfError::tr("第 %1 页无法保存为图像").arg(page));
        advanceOrStop(progress, page, count);
    }
    return commitAll(outs);
}

} // namespace

// `dpi` matters only for images, so a value out of range does not fail the other formats.
QStringList convert(const QString& input, ConvertFormat format, const Output& output, int dpi,
                    const Progress& progress) {
    if (format == ConvertFormat::docx || format == ConvertFormat::odt)
        return convertWithWriter(input, format == ConvertFormat::docx ? "docx" : "odt", output,
                                 progress);
    if (format == ConvertFormat::xlsx)
        return convertToWorkbook(input, output, progress);
    if (format == ConvertFormat::pptx)
        return convertToSlides(input, output, progress);
    // Held here until the conversion returns, because the helpers take only a reference.
    const std::shared_ptr<PdfDocument> doc = PdfDocument::open(input);
    if (format == ConvertFormat::text)
        return convertToText(*doc, input, output, progress);
    return convertToImages(*doc, input, format, output, dpi, progress);
}

} // namespace pdftools
