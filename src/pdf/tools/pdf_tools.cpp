#include "pdf/tools/pdf_tools.h"

#include "pdf/tools/detail/tool_doc.h"

// Each tool's work is in a file of its own in detail/ (merge_job.cpp, page_jobs.cpp, ...).
namespace pdftools {

PdfToolCancelled::PdfToolCancelled()
    : PdfError(Kind::other, PdfError::tr("已取消")) {}

int pageCount(const QString& path) {
    pdf_detail::ToolContext context;
    return pdf_detail::ToolDoc::open(context, path)->pageCount();
}

} // namespace pdftools
