/*
 * Carries the caller's progress and cancel callbacks through a run, turning refusals and
 * cancellation into exceptions. saveWhole writes to the output's temporary path and commits after
 * a last cancel check; commitAll makes no such check itself.
 */
#include "pdf/tools/detail/tool_run.h"

#include <QFile>

namespace pdftools::detail {

void fail(const QString& message) {
    throw PdfError(PdfError::Kind::other, message);
}

bool advance(const Progress& progress, int done, int total) {
    if (progress.report)
        progress.report(done, total);
    // Asked after the report, so a cancel made inside the report callback already counts for this
    // step.
    return !(progress.cancelled && progress.cancelled());
}

void advanceOrStop(const Progress& progress, int done, int total) {
    if (!advance(progress, done, total))
        throw PdfToolCancelled();
}

void stopIfCancelled(const Progress& progress) {
    if (progress.cancelled && progress.cancelled())
        throw PdfToolCancelled();
}

Step stepsFrom(const Progress& progress, int offset, int total) {
    // Captures progress by reference, so the Step must not outlive it. With offset 10 and total
    // 30, done 3 is reported as 13 of 30.
    return [&progress, offset, total](int done, int) {
        return advance(progress, offset + done, total);
    };
}

PageSelection select(const QString& ranges, int pageCount) {
    PageSelection selection = PageSelection::parse(ranges, pageCount);
    if (!selection.isValid())
        fail(selection.error());
    return selection;
}

pdf_write_options writeOptions() {
    pdf_write_options options = pdf_default_write_options;
    options.do_compress = 1; // streams we add are written plainly; deflate them
    return options;
}

void saveWhole(ToolDoc& doc, OutputFile& out, const pdf_write_options& options,
               const Progress& progress) {
    // The result is dropped here; a cancel is acted on after the save, before the commit.
    advance(progress, 0, 1);
    doc.save(out.tempPath(), options);
    advanceOrStop(progress, 1, 1);
    out.commit();
}

QStringList commitAll(const std::vector<std::unique_ptr<OutputFile>>& outs) {
    QStringList written;
    for (const auto& out : outs) {
        out->commit();
        written.append(out->path());
    }
    return written;
}

ScratchFile::ScratchFile(const OutputFile& out, const QString& suffix)
    : _path(out.tempPath() + suffix) {}

ScratchFile::~ScratchFile() {
    QFile::remove(_path);
}

} // namespace pdftools::detail
