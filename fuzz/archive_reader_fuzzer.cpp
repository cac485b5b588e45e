// Feeds arbitrary bytes to the archive reader. Any text must either fail cleanly or give an
// archive whose written form reads back to the same archive: a file the program saves must never
// become one it cannot open.

#include "data/repositories/archive_repository.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The written text with the strokes' times of reading left out.
QByteArray stableText(const Archive& archive) {
    for (const auto& [page, strokes] : archive.strokes)
        for (const StrokePtr& s : strokes)
            s->timestamp = 0;
    return archive.toText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Archive> archive = ArchiveRepository::decode(text);
    if (!archive)
        return 0;
    const QByteArray written = stableText(*archive);
    const std::optional<Archive> again = ArchiveRepository::decode(written);
    if (!again || stableText(*again) != written)
        std::abort();
    return 0;
}
