#pragma once

// Private to src/pdf/tools: the conversions into office formats.

#include "pdf/tools/pdf_tools.h"

namespace pdftools::detail {

// The tables of every page into a workbook, one sheet per page that has any; refuses a file
// without tables instead of writing an empty book.
QStringList convertToWorkbook(const QString& input, const Output& output, const Progress& progress);

// One slide per page: the page drawn without its text, and the text as text boxes over it.
QStringList convertToSlides(const QString& input, const Output& output, const Progress& progress);

} // namespace pdftools::detail
