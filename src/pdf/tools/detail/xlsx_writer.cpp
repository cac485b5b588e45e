/*
 * Turns tables of text into a workbook in two stages. Each sheet is first laid out as cells with
 * absolute rows, optional numbers and column widths; the loaded module then writes them all in one
 * call. Its error string becomes a PdfError here.
 */
#include "pdf/tools/detail/xlsx_writer.h"

#include "pdf/pdf_error.h"
#include "utils/loadable_module.h"

#include <QRegularExpression>

#include <algorithm>

namespace pdftools::detail {

namespace {

// The widest column worth widening to, in characters.
constexpr double kMaxColumnWidth = 60;

const WorkbookWriter& writer() {
    // Static, so the module outlives the call and the returned reference stays usable.
    static LoadableModule module(QStringLiteral("lekto_xlsx"), kWorkbookModuleEntry);
    const auto* loaded = static_cast<const WorkbookWriter*>(module.object());
    if (!loaded)
        throw PdfError(PdfError::Kind::other, module.error(), module.path());
    return *loaded;
}

WorkbookSheet laidOut(const TableSheet& sheet) {
    WorkbookSheet out{sheet.name, {}, {}};
    int row = 0;
    for (const Table& table : sheet.tables) {
        for (const QStringList& cells : table.rows) {
            for (int column = 0; column < cells.size(); ++column) {
                const QString& cell = cells[column];
                if (cell.isEmpty())
                    continue;
                out.cells.append({row, column, cell, cellNumber(cell)});
                // Columns skipped over start at width 0 and end at the minimum of 8.
                if (out.columnWidths.size() <= column)
                    out.columnWidths.resize(column + 1);
                out.columnWidths[column] = std::max(out.columnWidths[column], double(cell.size()));
            }
            ++row;
        }
        ++row; // an empty row between tables
    }
    for (double& width : out.columnWidths)
        width = std::clamp(width + 2, 8.0, kMaxColumnWidth);
    return out;
}

} // namespace

std::optional<double> cellNumber(const QString& text) {
    // Thousands grouped by commas, or none; a leading zero only before the point.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(0|[1-9]\\d{0,2}(,\\d{3})+|[1-9]\\d*)?(\\.\\d+)?$"));
    QString plain = text.trimmed();
    plain.replace(QChar(0x2212), QLatin1Char('-')); // the typographic minus
    // Both parts of the pattern are optional, so a lone "-" matches it; the separate digit test
    // rejects that, while ".5" passes.
    if (plain.isEmpty() || !number.match(plain).hasMatch() ||
        !plain.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    bool ok = false;
    // Commas go only after the match has checked their grouping: "1,234.5" becomes 1234.5, but
    // "1,23" never gets here.
    const double value = plain.remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void writeWorkbook(const QString& path, const QList<TableSheet>& sheets) {
    // Fetched first, so a module that fails to load throws before any layout work.
    const WorkbookWriter& module = writer();
    QList<WorkbookSheet> laid;
    for (const TableSheet& sheet : sheets)
        laid.append(laidOut(sheet));
    const QString error = module.write(path, laid);
    if (!error.isEmpty())
        throw PdfError(PdfError::Kind::other, PdfError::tr("无法写入输出文件：%1").arg(error));
}

} // namespace pdftools::detail
