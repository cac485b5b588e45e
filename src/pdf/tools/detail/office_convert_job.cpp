/*
 * Converts a PDF into a workbook of its detected tables or into a slide deck of its pages. Both
 * jobs take the same path: set up the OutputFile, open the input, read page by page through
 * readPage, hand the results to a writer working on the temporary path, and commit. A failure or a
 * cancelled run throws before commit is reached.
 */
#include "pdf/tools/detail/office_convert.h"

#include "pdf/tools/detail/page_content.h"
#include "pdf/tools/detail/pptx_writer.h"
#include "pdf/tools/detail/table_detector.h"
#include "pdf/tools/detail/tool_run.h"
#include "pdf/tools/detail/xlsx_writer.h"

#include <algorithm>

namespace pdftools::detail {

namespace {

// Slide pictures at 144 dpi, and no side longer than this many pixels.
constexpr double kPictureScale = 2.0;
constexpr double kMaxPicturePixels = 4000;

} // namespace

QStringList convertToWorkbook(const QString& input, const Output& output,
                              const Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    const int count = doc->pageCount();
    QList<TableSheet> sheets;
    for (int i = 0; i < count; ++i) {
        const PageContent page = readPage(*doc, i, true);
        const QList<Table> tables = TableDetector(page.words, page.rulings).tables();
        if (!tables.isEmpty())
            sheets.append({PdfError::tr("第 %1 页").arg(i + 1), tables});
        advanceOrStop(progress, i + 1, count);
    }
    if (sheets.isEmpty())
        fail(PdfError::tr("文件中没有找到表格"));
    writeWorkbook(out.tempPath(), sheets);
    out.commit();
    return {out.path()};
}

QStringList convertToSlides(const QString& input, const Output& output, const Progress& progress) {
    OutputFile out(output.path, output.replace, {input});
    ToolContext context;
    auto doc = ToolDoc::open(context, input);
    const int count = doc->pageCount();
    if (count == 0)
        fail(PdfError::tr("文件没有页面"));
    // The first page sets the slides' proportions.
    PptxWriter slides(doc->ctx, out.tempPath(), readPage(*doc, 0, false).size);
    for (int i = 0; i < count; ++i) {
        const PageContent page = readPage(*doc, i, false);
        const double longest = std::max(page.size.width(), page.size.height());
        // Example: a page 1000 by 3000 points would be 6000 pixels high at scale 2, so the scale
        // drops to 4000 / 3000 = 1.33.
        const double scale = std::min(kPictureScale, kMaxPicturePixels / std::max(1.0, longest));
        // The page must be read before this call, which strips the text from the document in
        // memory.
        slides.addSlide(renderWithoutText(*doc, i, scale), page);
        advanceOrStop(progress, i + 1, count);
    }
    // Writes the parts that depend on the final slide count, so it has to come before the commit.
    slides.close();
    out.commit();
    return {out.path()};
}

} // namespace pdftools::detail
