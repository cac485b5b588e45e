/*
 * A loadable module whose exported entry counts its own runs and returns one shared object that
 * reports the count.
 */
#include "support/counting_module.h"

#include <atomic>

namespace {

std::atomic_int calls{0};

class Counter final : public CountingModule {
public:
    int entryCalls() const override { return calls.load(); }
};

} // namespace

extern "C" __attribute__((visibility("default"))) void* lekto_counting_module() {
    ++calls;
    static Counter counter;
    // Cast first, so the void pointer holds a CountingModule address.
    return static_cast<CountingModule*>(&counter);
}
