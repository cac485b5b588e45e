#pragma once

// Private to src/pdf/tools: tables into a spreadsheet file, through libxlsxwriter in the
// spreadsheet module (lekto_xlsx), loaded when the first workbook is written.

#include "pdf/tools/detail/table_detector.h"

#include <optional>

namespace pdftools::detail {

// The tables of one page, on a sheet of their own.
struct TableSheet {
    QString name; // at most 31 characters, none of []:*?/\ (the format's rule)
    QList<Table> tables;
};

// Writes the sheets, tables one under the other with an empty row between them; cells that read
// as numbers are stored as numbers. Throws PdfError when the file cannot be written or the
// spreadsheet module is missing.
void writeWorkbook(const QString& path, const QList<TableSheet>& sheets);

// The number a cell's text stands for ("1,234.5", "-7", "0.25"), or nothing (text such as
// "007", "1.2.3" or "12 kg").
std::optional<double> cellNumber(const QString& text);

// The boundary of the spreadsheet module: a sheet laid out cell by cell, which the module only
// writes down. Nothing thrown crosses it.
struct WorkbookCell {
    int row = 0;
    int column = 0;
    QString text;
    std::optional<double> number; // stored as a number when set
};

struct WorkbookSheet {
    QString name;
    QList<WorkbookCell> cells;
    QList<double> columnWidths; // in characters, from the first column
};

class WorkbookWriter {
public:
    // Writes the file; the library's reason when it cannot, empty when it did.
    virtual QString write(const QString& path, const QList<WorkbookSheet>& sheets) const = 0;

protected:
    ~WorkbookWriter() = default;
};

// The name the module's entry is exported under.
inline constexpr char kWorkbookModuleEntry[] = "lekto_workbook_writer";

} // namespace pdftools::detail
