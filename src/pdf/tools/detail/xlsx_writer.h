#pragma once

// Private to src/pdf/tools: tables into a spreadsheet file, through libxlsxwriter.

#include "pdf/tools/detail/table_detector.h"

#include <optional>

namespace pdftools::detail {

// The tables of one page, on a sheet of their own.
struct TableSheet {
    QString name; // at most 31 characters, none of []:*?/\ (the format's rule)
    QList<Table> tables;
};

// Writes the sheets, tables one under the other with an empty row between them; cells that read
// as numbers are stored as numbers. Throws PdfError when the file cannot be written.
void writeWorkbook(const QString& path, const QList<TableSheet>& sheets);

// The number a cell's text stands for ("1,234.5", "-7", "0.25"), or nothing (text such as
// "007", "1.2.3" or "12 kg").
std::optional<double> cellNumber(const QString& text);

} // namespace pdftools::detail
