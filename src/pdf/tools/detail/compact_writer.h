#pragma once

#include "pdf/tools/detail/tool_doc.h"

namespace pdf_detail {

// Writes the whole document compactly: every object that is not a stream packed into deflated
// object streams, and a deflated cross-reference stream. MuPDF's own writer spells every object
// out, which makes files that came with object streams (most made by TeX) two or three times
// larger. Keeps the object numbers, so the document should have just been written with garbage
// collection and renumbering. Not for encrypted documents.
void writeCompact(ToolDoc& doc, const QString& path);

} // namespace pdf_detail
