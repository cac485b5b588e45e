#include "pdf/tools/detail/xlsx_writer.h"

#include "pdf/pdf_error.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>

namespace pdftools::detail {

namespace {

// The widest column worth widening to, in characters.
constexpr double kMaxColumnWidth = 60;

[[noreturn]] void writeFailed(lxw_error error) {
    throw PdfError(
        PdfError::Kind::other,
        PdfError::tr("无法写入输出文件：%1").arg(QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

std::optional<double> cellNumber(const QString& text) {
    // Thousands grouped by commas, or none; a leading zero only before the point.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(0|[1-9]\\d{0,2}(,\\d{3})+|[1-9]\\d*)?(\\.\\d+)?$"));
    QString plain = text.trimmed();
    plain.replace(QChar(0x2212), QLatin1Char('-')); // the typographic minus
    if (plain.isEmpty() || !number.match(plain).hasMatch() ||
        !plain.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    bool ok = false;
    const double value = plain.remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void writeWorkbook(const QString& path, const QList<TableSheet>& sheets) {
    const QByteArray native = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(native.constData());
    if (!book)
        writeFailed(LXW_ERROR_CREATING_XLSX_FILE);
    for (const TableSheet& sheet : sheets) {
        lxw_worksheet* page = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        if (!page) {
            workbook_close(book);
            writeFailed(LXW_ERROR_SHEETNAME_ALREADY_USED);
        }
        QList<double> widths;
        lxw_row_t row = 0;
        for (const Table& table : sheet.tables) {
            for (const QStringList& cells : table.rows) {
                for (int column = 0; column < cells.size(); ++column) {
                    const QString& cell = cells[column];
                    if (cell.isEmpty())
                        continue;
                    if (const std::optional<double> value = cellNumber(cell))
                        worksheet_write_number(page, row, lxw_col_t(column), *value, nullptr);
                    else
                        worksheet_write_string(page, row, lxw_col_t(column),
                                               cell.toUtf8().constData(), nullptr);
                    if (widths.size() <= column)
                        widths.resize(column + 1);
                    widths[column] = std::max(widths[column], double(cell.size()));
                }
                ++row;
            }
            ++row; // an empty row between tables
        }
        for (int column = 0; column < widths.size(); ++column)
            worksheet_set_column(page, lxw_col_t(column), lxw_col_t(column),
                                 std::clamp(widths[column] + 2, 8.0, kMaxColumnWidth), nullptr);
    }
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        writeFailed(error);
}

} // namespace pdftools::detail
