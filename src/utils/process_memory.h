#pragma once

// How the process takes memory from the C library, set once at start-up by every program that
// renders pages.
namespace ProcessMemory {

// Threads share two heaps rather than one each (up to 16 on two cores), so that what one thread
// frees is not kept for it alone. MuPDF allocates under a lock of its own anyway, so more heaps
// would not let the render threads allocate in parallel. Call before starting threads.
void configure();

// Blocks of 4 MiB and more are taken from the system and given back the moment they are freed,
// whatever was freed before. For long runs that make and free large images one after another
// (text recognition of a whole scan): otherwise the C library raises that size to 32 MiB as such
// blocks are freed, and keeps what is freed below it for later. Call before starting threads.
void returnLargeBlocks();

} // namespace ProcessMemory
