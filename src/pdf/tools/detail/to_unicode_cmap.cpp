/*
 * Puts the fixed opening and closing of a CMap around the caller's mapping blocks, which must each
 * end in a newline because "endcmap" follows directly.
 */
#include "pdf/tools/detail/to_unicode_cmap.h"

namespace pdftools::detail {

QByteArray toUnicodeCMap(const QByteArray& mappings) {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           mappings + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace pdftools::detail
