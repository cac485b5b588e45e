#pragma once

// Private to src/pdf/: every piece of engine work runs as a job that can be stopped from another
// thread and that stops by itself past its limits.
//
// A job is registered for as long as its EngineJob object lives on the thread doing the work.
// MuPDF checks the job's cookie between drawing operations; work that never looks at a cookie
// (decoding an image, repairing a file) is stopped through the allocator, which refuses the job
// any further memory once it has been asked to stop for a moment, or at once when it runs over
// its memory budget. A watchdog thread aborts jobs that run past their time.

extern "C" {
#include <mupdf/fitz.h>
}

#include "pdf/pdf_job_limits.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace pdf_detail {

// The stop flag of one piece of work, set from any thread; MuPDF looks at it between drawing
// operations.
class Cookie {
public:
    void abort() { _raw.abort = 1; }
    bool aborted() const { return _raw.abort != 0; }
    fz_cookie* get() { return &_raw; }

private:
    fz_cookie _raw{};
};

// The jobs of one open document, stopped together when the document's view goes away.
struct AbortGroup {
    std::atomic<bool> aborted{false};
};

class EngineJob {
public:
    // Registers the job for the calling thread. When that thread already runs a job, this one is
    // part of it and shares its cookie and limits. `cookie`, when given, is the caller's own
    // (a render request's, which it aborts to cancel). Throws PdfError(cancelled) when the group
    // or the whole engine is already stopped.
    explicit EngineJob(const AbortGroup* group, fz_cookie* cookie = nullptr);
    ~EngineJob();
    EngineJob(const EngineJob&) = delete;
    EngineJob& operator=(const EngineJob&) = delete;

    fz_cookie* cookie() const { return _cookie; }
    // Throws PdfError(overLimit) or PdfError(cancelled) when the job was stopped.
    void check() const;

    // For the allocator and the watchdog.
    struct State;

private:
    State* _state = nullptr; // null for a job that is part of an outer one
    fz_cookie* _cookie = nullptr;
};

// The cookie of the job the calling thread runs, or null.
fz_cookie* currentCookie();
// Whether the calling thread's job was stopped by its limits (vs. cancelled by its owner).
bool currentJobOverLimit();
bool currentJobAborted();

// Stops every running job of the group and refuses new ones.
void abortGroup(AbortGroup& group);
// Stops every job and refuses new ones: the program is quitting.
void abortAll();

// The allocator every MuPDF context uses: counts each job's memory.
fz_alloc_context* countingAllocator();

} // namespace pdf_detail
