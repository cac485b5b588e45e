/*
 * Adjusts glibc's allocator through mallopt().
 */
#include "utils/process_memory.h"

#include <malloc.h>

namespace ProcessMemory {

namespace {
constexpr int kHeaps = 2;
constexpr int kLargeBlockBytes = 4 << 20;
} // namespace

void configure() {
    mallopt(M_ARENA_MAX, kHeaps);
}

void returnLargeBlocks() {
    // Setting the threshold explicitly also turns off glibc's automatic adjustment of it.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

} // namespace ProcessMemory
