#pragma once

// Private to src/pdf/tools: what every tool's run shares on the way from the caller's request to
// its output: progress and cancel, refusals, the options every written PDF gets.

#include "pdf/tools/detail/tool_doc.h"
#include "pdf/tools/output_file.h"
#include "pdf/tools/page_selection.h"
#include "pdf/tools/pdf_tools.h"

#include <memory>
#include <vector>

namespace pdftools::detail {

using pdf_detail::Step;
using pdf_detail::ToolContext;
using pdf_detail::ToolDoc;
using pdf_detail::ToolFailure;

// Refuses the request with `message` for the user.
[[noreturn]] void fail(const QString& message);

// Reports and asks whether to go on.
bool advance(const Progress& progress, int done, int total);
// Reports, and throws PdfToolCancelled when the caller asked to stop.
void advanceOrStop(const Progress& progress, int done, int total);
void stopIfCancelled(const Progress& progress);
// Steps of a part of the work, reported as `offset` + done of `total`.
Step stepsFrom(const Progress& progress, int offset, int total);

// The selection `ranges` names in a document of `pageCount` pages; refuses one that is not valid.
PageSelection select(const QString& ranges, int pageCount);

// The write options every tool starts from.
pdf_write_options writeOptions();
// Writes the whole document in one step and puts it in place unless cancelled meanwhile.
void saveWhole(ToolDoc& doc, OutputFile& out, const pdf_write_options& options,
               const Progress& progress);

// Commits every file, in order; returns their paths.
QStringList commitAll(const std::vector<std::unique_ptr<OutputFile>>& outs);

// An intermediate file beside an output's temporary file, removed when it goes.
class ScratchFile {
public:
    ScratchFile(const OutputFile& out, const QString& suffix);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    QString path() const { return _path; }

private:
    QString _path;
};

} // namespace pdftools::detail
