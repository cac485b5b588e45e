// The spreadsheet module: every use of libxlsxwriter, loaded when the first workbook is written
// rather than at every start of the programs.

#include "pdf/tools/detail/xlsx_writer.h"

#include <QFile>

#include <xlsxwriter.h>

#include <exception>

namespace {

using pdftools::detail::WorkbookCell;
using pdftools::detail::WorkbookSheet;

QString reason(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

// Returns an empty string on success, or a reason as soon as a sheet cannot be added. Closing the
// book is left to the caller in both cases.
QString writeSheets(lxw_workbook* book, const QList<WorkbookSheet>& sheets) {
    for (const WorkbookSheet& sheet : sheets) {
        lxw_worksheet* page = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        if (!page)
            return reason(LXW_ERROR_SHEETNAME_ALREADY_USED);
        for (const WorkbookCell& cell : sheet.cells) {
            const auto row = lxw_row_t(cell.row);
            const auto column = lxw_col_t(cell.column);
            // A cell with a number is written as numeric and its `text` is ignored.
            if (cell.number)
                worksheet_write_number(page, row, column, *cell.number, nullptr);
            else
                worksheet_write_string(page, row, column, cell.text.toUtf8().constData(), nullptr);
        }
        // worksheet_set_column takes a first and a last column; the same index twice gives each
        // column its own width.
        for (int column = 0; column < sheet.columnWidths.size(); ++column)
            worksheet_set_column(page, lxw_col_t(column), lxw_col_t(column),
                                 sheet.columnWidths[column], nullptr);
    }
    return {};
}

class XlsxWriter final : public pdftools::detail::WorkbookWriter {
public:
    QString write(const QString& path, const QList<WorkbookSheet>& sheets) const override {
        const QByteArray native = QFile::encodeName(path);
        lxw_workbook* book = workbook_new(native.constData());
        if (!book)
            return reason(LXW_ERROR_CREATING_XLSX_FILE);
        QString error;
        // An exception must not skip workbook_close() below, or the book would leak, so it becomes
        // an error text.
        try {
            error = writeSheets(book, sheets);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        // Closed in any case: that frees the book, and writes the file when all went well.
        const lxw_error closed = workbook_close(book);
        // An earlier error takes precedence over the result of closing.
        if (error.isEmpty() && closed != LXW_NO_ERROR)
            error = reason(closed);
        return error;
    }
};

} // namespace

// C linkage keeps the symbol name unmangled and default visibility keeps it exported, so it can be
// looked up by name. The cast to WorkbookWriter comes before the conversion to void*, because the
// receiver has to cast back to that exact type. The receiver must not delete the object, which is
// static.
extern "C" __attribute__((visibility("default"))) void* lekto_workbook_writer() {
    static XlsxWriter writer;
    return static_cast<pdftools::detail::WorkbookWriter*>(&writer);
}
