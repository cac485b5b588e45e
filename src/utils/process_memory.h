#pragma once

// How the process takes memory from the C library, set once at start-up by every program that
// renders pages.
namespace ProcessMemory {

// Threads share two heaps rather than one each (up to 16 on two cores), so that what one thread
// frees is not kept for it alone. MuPDF allocates under a lock of its own anyway, so more heaps
// would not let the render threads allocate in parallel. Call before starting threads.
void configure();

} // namespace ProcessMemory
