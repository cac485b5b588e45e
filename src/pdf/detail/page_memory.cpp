#include "pdf/detail/page_memory.h"

#include "pdf/pdf_error.h"

#include <deque>
#include <mutex>

#include <sys/mman.h>

namespace pdf_detail {

namespace {

struct Block {
    void* pixels = nullptr;
    std::size_t bytes = 0;
};

// Freed page memory by size. Every page of a document usually has the same size at one zoom, so
// the next page finds the last one's memory already mapped: fresh memory costs a page fault and
// the kernel's zeroing for every 4 KiB the page is cleared into, which was more than half of the
// time of drawing a plain page. Memory of its own (not the heap) goes back to the system the
// moment the pool lets it go; from the heap, freed images of a few megabytes stay behind as holes
// that the C library seldom returns.
class PagePool {
public:
    Block take(std::size_t bytes) {
        {
            std::lock_guard lock(_mutex);
            for (auto it = _free.begin(); it != _free.end(); ++it) {
                if (it->bytes == bytes) {
                    const Block block = *it;
                    _free.erase(it);
                    _freeBytes -= bytes;
                    return block;
                }
            }
        }
        // Populated at once: one call instead of a fault for every page of memory.
        void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (pixels == MAP_FAILED)
            throw PdfError(PdfError::Kind::other, PdfError::tr("内存不足，无法渲染页面"));
        return {pixels, bytes};
    }

    void give(Block block) {
        std::deque<Block> drop;
        {
            std::lock_guard lock(_mutex);
            if (block.bytes <= kPageMemoryPoolBytes) {
                _free.push_front(block);
                _freeBytes += block.bytes;
            } else {
                drop.push_back(block);
            }
            // The longest unused goes first: after a zoom, the old size is not asked for again.
            while (_freeBytes > kPageMemoryPoolBytes) {
                drop.push_back(_free.back());
                _freeBytes -= _free.back().bytes;
                _free.pop_back();
            }
        }
        for (const Block& b : drop)
            munmap(b.pixels, b.bytes);
    }

    void trim() {
        std::deque<Block> drop;
        {
            std::lock_guard lock(_mutex);
            drop.swap(_free);
            _freeBytes = 0;
        }
        for (const Block& b : drop)
            munmap(b.pixels, b.bytes);
    }

    std::size_t freeBytes() {
        std::lock_guard lock(_mutex);
        return _freeBytes;
    }

private:
    std::mutex _mutex;
    std::deque<Block> _free; // most recently freed first
    std::size_t _freeBytes = 0;
};

PagePool& pool() {
    // Never destroyed: images may be freed during static destruction.
    static PagePool* p = new PagePool;
    return *p;
}

void giveBack(void* info) {
    auto* block = static_cast<Block*>(info);
    pool().give(*block);
    delete block;
}

} // namespace

QImage newPageImage(const QRect& area, QImage::Format format) {
    const qsizetype stride = format == QImage::Format_Grayscale8
                                 ? (qsizetype(area.width()) + 3) / 4 * 4
                                 : qsizetype(area.width()) * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(area.height());
    auto* block = new Block(pool().take(bytes));
    return QImage(static_cast<uchar*>(block->pixels), area.width(), area.height(), stride, format,
                  giveBack, block);
}

void trimPageMemory() {
    pool().trim();
}

std::size_t pooledPageMemoryBytes() {
    return pool().freeBytes();
}

} // namespace pdf_detail
