#pragma once

// Private to src/pdf/tools: the ToUnicode CMap of a font with two-byte codes, around the
// mapping blocks ("N beginbfchar … endbfchar", "N beginbfrange … endbfrange") of its writer.

#include <QByteArray>

namespace pdftools::detail {

QByteArray toUnicodeCMap(const QByteArray& mappings);

} // namespace pdftools::detail
