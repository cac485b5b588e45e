#pragma once

// How the process takes memory from the C library, set once at start-up by every program that
// renders pages.
namespace ProcessMemory {

// Blocks of a page bitmap's size (half a megabyte and up) get pages of their own that go back to
// the system the moment they are freed; by default the C library soon serves them from its heaps
// instead, where a freed bitmap stays as a hole. And threads share two heaps rather than one
// each, so free memory is not scattered over a dozen of them. Call before starting threads.
void configure();

} // namespace ProcessMemory
