#pragma once

#include "pdf/tools/detail/tool_doc.h"

namespace pdf_detail {

// Writes the whole document compactly: every object that is not a stream packed into deflated
// object streams, and a deflated cross-reference stream. MuPDF's own writer spells every object
// out, which makes files that came with object streams (most made by TeX) two or three times
// larger. Keeps the object numbers (numbers not in use become free entries); the object and
// cross-reference streams the document came with are left out, being replaced. With
// `recompress`, streams that are deflated only, or not compressed at all, are deflated afresh at
// the best level and kept so when that is smaller. Not for encrypted documents.
struct CompactOptions {
    bool recompress = false;
    // The object streams deflated at zlib's fastest level rather than its best: a few per cent
    // larger, written in a fraction of the time.
    bool quick = false;
};
void writeCompact(ToolDoc& doc, const QString& path, const CompactOptions& options = {});

} // namespace pdf_detail
