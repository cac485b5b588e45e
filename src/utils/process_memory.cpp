#include "utils/process_memory.h"

#include <malloc.h>

namespace ProcessMemory {

namespace {
constexpr int kOwnPagesFrom = 512 * 1024;
constexpr int kHeaps = 2;
} // namespace

void configure() {
    // Setting the threshold also stops the library from raising it after each large free.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    mallopt(M_ARENA_MAX, kHeaps);
}

} // namespace ProcessMemory
