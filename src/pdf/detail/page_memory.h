#pragma once

// Private to src/pdf/: the memory page images are drawn into.

#include <QImage>
#include <QRect>

#include <cstddef>

namespace pdf_detail {

// An RGB32 (or Grayscale8, its lines 4-byte aligned) image of the area's size whose pixels are
// memory of its own, taken from the pool of page memory. When the last copy of the image goes,
// its memory returns to the pool for the next page of the same size. Throws PdfError when no
// memory is to be had.
QImage newPageImage(const QRect& area, QImage::Format format = QImage::Format_RGB32);

// How many bytes of freed page memory the pool keeps for reuse at most.
constexpr std::size_t kPageMemoryPoolBytes = 24u << 20;
// Gives the pool's memory back to the system, for when no page is drawn for a while. Any thread.
void trimPageMemory();
// The bytes of page memory the pool holds for reuse now (for tests and benchmarks).
std::size_t pooledPageMemoryBytes();

} // namespace pdf_detail
