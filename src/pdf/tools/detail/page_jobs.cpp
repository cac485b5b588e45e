/*
 * Writes new PDFs holding chosen pages of an input, in a given order and rotation. Extraction and
 * the functions that build edits turn page selections into PageEdit lists, and writePages carries
 * a list out in two passes: retainPages copies the pages, then rotatePage turns them in the
 * result. Everything goes to an OutputFile's temporary path first and becomes final only on
 * commit.
 */
#include "pdf/tools/detail/tool_run.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

namespace pdftools {

using namespace detail;

namespace {

// Writes the pages named in `pageList` ("3,1,2") of `input` to `output`, pruning links and
// outline entries that point at pages left out.
void retainPages(const QString& input, const QByteArray& pageList, const QString& output) {
    ToolContext context;
    fz_context* ctx = context.ctx;
    QByteArray in = QFile::encodeName(input);
    QByteArray out = QFile::encodeName(output);
    // pdf_clean_file takes its arguments as writable char pointers, hence the local copies, which
    // must live until the call returns.
    QByteArray list = pageList;
    char* inPath = in.data();
    char* outPath = out.data();
    char* retain[] = {list.data()};
    pdf_write_options options = pdf_default_write_options;
    options.do_garbage = 1; // drop what only the left-out pages used
    ToolFailure failure;
    fz_try(ctx) {
        pdf_clean_file(ctx, inPath, outPath, nullptr, &options, 1, retain);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("无法提取页面：%1").arg(QString::fromUtf8(failure.message)));
}

// Adds `degrees` (a multiple of 90) to page `index`'s rotation.
void rotatePage(ToolDoc& doc, int index, int degrees) {
    fz_context* ctx = doc.ctx;
    ToolFailure failure;
    fz_try(ctx) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc.doc, index);
        // The rotation may come from a parent in the page tree. The sum is written to the page
        // itself, so its siblings keep theirs.
        const int current = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
        // C++ keeps the sign in %, so 360 is added once more: 0 turned by -90 becomes 270, and 270
        // turned by 180 becomes 90.
        const int rotation = (((current + degrees) % 360) + 360) % 360;
        pdf_dict_put_int(ctx, page, PDF_NAME(Rotate), rotation);
    }
    fz_catch(ctx) {
        failure.capture(ctx);
    }
    failure.raiseIfFailed(PdfError::tr("第 %1 页无法旋转").arg(index + 1));
}

// The pages `pages` names, in its order and turned as it says, into `out`'s temporary file.
void writePages(const QString& input, const QList<PageEdit>& pages, const OutputFile& out,
                const Progress& progress) {
    QStringList numbers;
    bool rotated = false;
    for (const PageEdit& edit : pages) {
        numbers.append(QString::number(edit.page));
        // Full turns count as no rotation, which spares the second pass.
        rotated = rotated || edit.rotation % 360 != 0;
    }
    advance(progress, 0, 2);
    retainPages(input, numbers.join(QLatin1Char(',')).toLatin1(), out.tempPath());
    stopIfCancelled(progress);
    if (rotated) {
        // The document is still open on the temporary file while it is saved, so the turned
        // version goes to a file of its own.
        const ScratchFile turned(out, QStringLiteral(".rotated"));
        {
            // This scope closes the document and its context before the rename below replaces the
            // file they read.
            ToolContext context;
            auto doc = ToolDoc::open(context, out.tempPath());
            // The first pass already put the pages in list order, so entry i is page i here. For
            // page 3 unturned followed by page 1 turned by 90, index 1 is rotated, not index 0.
            for (int i = 0; i < pages.size(); ++i)
                if (pages[i].rotation % 360 != 0)
                    rotatePage(*doc, i, pages[i].rotation);
            doc->save(turned.path(), writeOptions());
        }
        // The turned file takes the first pass's place, so callers commit the same path either
        // way.
        if (std::rename(QFile::encodeName(turned.path()).constData(),
                        QFile::encodeName(out.tempPath()).constData()) != 0)
            fail(PdfError::tr("无法写入输出文件"));
    }
    advanceOrStop(progress, 2, 2);
}

} // namespace

void extract(const QString& input, const QString& ranges, const Output& output,
             const Progress& progress) {
    const PageSelection selection = select(ranges, pageCount(input));
    QList<PageEdit> pages;
    // Rotation 0 leaves the pages as they are; editPages does the checks, the writing and the
    // commit.
    for (int page : selection.pages())
        pages.append({page, 0});
    editPages(input, pages, output, progress);
}

QStringList extractEach(const QString& input, const QString& ranges, const QString& folder,
                        const QString& baseName, bool replace, const Progress& progress) {
    const PageSelection selection = select(ranges, pageCount(input));
    // Every name is checked before anything is written, and nothing is committed until all
    // files are complete.
    std::vector<std::unique_ptr<OutputFile>> outs;
    for (const PageSelection::Range& range : selection.ranges()) {
        const QString name =
            QStringLiteral("%1_%2.pdf").arg(baseName, PageSelection::format({range}));
        outs.push_back(
            std::make_unique<OutputFile>(QDir(folder).filePath(name), replace, QStringList{input}));
    }
    const int total = int(outs.size());
    for (int i = 0; i < total; ++i) {
        QList<PageEdit> pages;
        for (int page : selection.ranges()[i].pages())
            pages.append({page, 0});
        // An empty Progress keeps the two steps inside writePages out of the count, which here
        // runs over whole files.
        writePages(input, pages, *outs[size_t(i)], {});
        advanceOrStop(progress, i + 1, total);
    }
    return commitAll(outs);
}

void editPages(const QString& input, const QList<PageEdit>& pages, const Output& output,
               const Progress& progress) {
    // All checks on the list come before the OutputFile is created.
    if (pages.isEmpty())
        fail(PdfError::tr("没有选择任何页面"));
    const int count = pageCount(input);
    for (const PageEdit& edit : pages) {
        // Page numbers are 1-based here, unlike the index rotatePage takes.
        if (edit.page < 1 || edit.page > count)
            fail(PdfError::tr("页码超出范围: %1（共 %2 页）").arg(edit.page).arg(count));
        if (edit.rotation % 90 != 0)
            fail(PdfError::tr("旋转角度必须是 90 的倍数"));
    }
    OutputFile out(output.path, output.replace, {input});
    writePages(input, pages, out, progress);
    out.commit();
}

// Lists every page, so none is lost: of three pages with "2" chosen and 90 degrees, the result is
// page 1 by 0, page 2 by 90, page 3 by 0.
QList<PageEdit> rotationEdits(int pageCount, const QString& pages, int degrees) {
    const QList<int> chosen = select(pages, pageCount).pages();
    QList<PageEdit> edits;
    for (int page = 1; page <= pageCount; ++page)
        edits.append({page, chosen.contains(page) ? degrees : 0});
    return edits;
}

// Deleting means keeping the rest: removing 2 and 3 of four pages lists pages 1 and 4.
QList<PageEdit> deletionEdits(int pageCount, const QString& pages) {
    const QList<int> removed = select(pages, pageCount).pages();
    QList<PageEdit> edits;
    for (int page = 1; page <= pageCount; ++page)
        if (!removed.contains(page))
            edits.append({page, 0});
    if (edits.isEmpty())
        fail(PdfError::tr("不能删除所有页面"));
    return edits;
}

QList<PageEdit> orderEdits(int pageCount, const QString& order) {
    const QList<int> pages = select(order, pageCount).pages();
    // One entry more than there are pages, since page numbers start at 1 and index 0 stays unused.
    QList<bool> seen(pageCount + 1, false);
    for (int page : pages) {
        if (seen[page])
            fail(PdfError::tr("新顺序必须包含每一页，且每页只出现一次"));
        seen[page] = true;
    }
    // With no repeats, a full count proves that every page is there. "3,1" for three pages has no
    // repeat but only two entries, and is refused here.
    if (pages.size() != pageCount)
        fail(PdfError::tr("新顺序必须包含每一页，且每页只出现一次"));
    QList<PageEdit> edits;
    for (int page : pages)
        edits.append({page, 0});
    return edits;
}

} // namespace pdftools
