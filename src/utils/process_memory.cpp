#include "utils/process_memory.h"

#include <malloc.h>

namespace ProcessMemory {

namespace {
constexpr int kHeaps = 2;
} // namespace

void configure() {
    mallopt(M_ARENA_MAX, kHeaps);
}

} // namespace ProcessMemory
