/*
 * Tracks the engine work running on each thread, and stops it when its owner asks or when it
 * exceeds its time or memory. A thread registers its job in a shared list and keeps a thread-local
 * pointer to it, which the allocator hooks use to charge memory without taking a lock. The
 * watchdog thread walks the list and turns a passed deadline into an abort. Stopping travels by
 * two routes: the cookie, which MuPDF polls, and the refuse flag, which makes allocations fail.
 * The job's thread then calls check() to turn either outcome into an exception.
 */
#include "pdf/detail/engine_jobs.h"

#include "pdf/pdf_error.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <malloc.h>

namespace pdf_detail {

using Clock = std::chrono::steady_clock;

struct EngineJob::State {
    fz_cookie own{};
    fz_cookie* cookie = &own;
    const AbortGroup* group = nullptr;
    Clock::time_point deadline;
    std::int64_t budget = 0;
    // Touched only by the owning thread, so it needs no atomic. It drops below zero when a job
    // frees blocks that were allocated before it began.
    std::int64_t bytes = 0; // the owning thread's allocations minus its frees
    std::atomic<bool> refuse{false};
    // Tells a job stopped by its limits from a cancelled one, since both end with the cookie set.
    std::atomic<bool> overLimit{false};
    Clock::time_point abortSeen{}; // watchdog only
};

namespace {

// A job aborted through its cookie gets this long to notice before its allocations fail too.
constexpr auto kGrace = std::chrono::milliseconds(200);
constexpr auto kWatchInterval = std::chrono::milliseconds(50);

// Set only by the outermost job on the thread; null means allocations are not limited.
thread_local EngineJob::State* t_job = nullptr;

struct Registry {
    std::mutex mutex;
    std::condition_variable wake;
    // Pointers stay valid only under the mutex: a job removes itself there before it deletes its
    // state.
    std::vector<EngineJob::State*> jobs;
    PdfJobLimits limits;
    bool allAborted = false;
    bool watching = false;
};

Registry& registry() {
    // Never destroyed: the watchdog and workers that outlive main() still use it.
    static Registry* r = new Registry;
    return *r;
}

// Holds the mutex except while waiting, so no listed job can disappear during a pass.
void watch() {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    for (;;) {
        if (r.jobs.empty())
            r.wake.wait(lock);
        else
            r.wake.wait_for(lock, kWatchInterval);
        const Clock::time_point now = Clock::now();
        for (EngineJob::State* job : r.jobs) {
            if (!job->cookie->abort && now >= job->deadline) {
                job->overLimit = true;
                job->cookie->abort = 1;
                job->refuse = true;
            } else if (job->cookie->abort) {
                // The grace period starts when a pass first notices the abort, not when it was
                // set. With passes 50 ms apart, allocations start failing roughly 200 to 250 ms
                // after the abort.
                if (job->abortSeen == Clock::time_point{})
                    job->abortSeen = now;
                else if (now - job->abortSeen >= kGrace)
                    job->refuse = true;
            }
        }
    }
}

// Caller holds the registry's mutex.
void startWatching(Registry& r) {
    if (r.watching)
        return;
    r.watching = true;
    std::thread(watch).detach();
    // Quitting must not wait for a page that takes minutes: everything still running stops.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &abortAll);
}

// Decides whether the calling thread may take `extra` more bytes. With a budget of 100 and 90 in
// use, a request for 10 passes, while one for 11 marks the job over its limit and makes its later
// requests fail too.
bool admit(std::size_t extra) {
    EngineJob::State* job = t_job;
    if (!job)
        return true;
    if (job->refuse.load(std::memory_order_relaxed))
        return false;
    if (job->bytes + std::int64_t(extra) > job->budget) {
        job->overLimit = true;
        job->cookie->abort = 1;
        job->refuse = true;
        return false;
    }
    return true;
}

std::atomic<std::int64_t> g_heapBytes{0};

void account(std::int64_t delta) {
    g_heapBytes.fetch_add(delta, std::memory_order_relaxed);
    if (EngineJob::State* job = t_job)
        job->bytes += delta;
}

// Blocks are counted at the size malloc really gave them, which it can tell again at free time.
// (A size header in front of each block cost 16 bytes on each of the engine's millions of small
// objects: a quarter of its heap on the pgf manual.)
void* countedMalloc(void*, std::size_t size) {
    if (!admit(size))
        return nullptr;
    void* block = std::malloc(size);
    if (block)
        account(std::int64_t(malloc_usable_size(block)));
    return block;
}

void countedFree(void*, void* p) {
    if (!p)
        return;
    account(-std::int64_t(malloc_usable_size(p)));
    std::free(p);
}

// Only growth has to be admitted, so a stopped job can still shrink or free its blocks. On failure
// the old block stays valid and stays counted.
void* countedRealloc(void* user, void* p, std::size_t size) {
    if (!p)
        return countedMalloc(user, size);
    if (size == 0) {
        countedFree(user, p);
        return nullptr;
    }
    // Read before realloc, which may release the old block.
    const std::size_t old = malloc_usable_size(p);
    if (size > old && !admit(size - old))
        return nullptr;
    void* block = std::realloc(p, size);
    if (block)
        account(std::int64_t(malloc_usable_size(block)) - std::int64_t(old));
    return block;
}

fz_alloc_context g_allocator{nullptr, countedMalloc, countedRealloc, countedFree};

[[noreturn]] void throwStopped(bool overLimit) {
    if (overLimit)
        throw PdfError(PdfError::Kind::overLimit, PdfError::tr("此页无法显示"));
    throw PdfError(PdfError::Kind::cancelled, PdfError::tr("已取消"));
}

} // namespace

EngineJob::EngineJob(const AbortGroup* group, fz_cookie* cookie) {
    // A nested job ignores its own group and cookie; the outer job's apply.
    if (t_job) {
        _cookie = t_job->cookie;
        return;
    }
    Registry& r = registry();
    auto state = std::make_unique<State>();
    if (cookie)
        state->cookie = cookie;
    state->group = group;
    bool first;
    {
        // The stop flags are tested and the job listed under one lock, so an abort either is seen
        // here or finds the job in the list.
        std::lock_guard lock(r.mutex);
        if (r.allAborted || (group && group->aborted))
            throwStopped(false);
        state->deadline = Clock::now() + r.limits.time;
        // Limits are copied at the start, so changing them later affects only new jobs.
        state->budget = r.limits.bytes;
        first = r.jobs.empty();
        r.jobs.push_back(state.get());
        startWatching(r);
    }
    // The watchdog sleeps without a timeout only while there are no jobs.
    if (first)
        r.wake.notify_one();
    _state = state.release();
    _cookie = _state->cookie;
    t_job = _state;
}

EngineJob::~EngineJob() {
    if (!_state)
        return;
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        std::erase(r.jobs, _state);
    }
    t_job = nullptr;
    delete _state;
}

void EngineJob::check() const {
    // A nested job has no state of its own and reports on the outer one.
    const State* state = _state ? _state : t_job;
    if (state && (state->overLimit || state->cookie->abort))
        throwStopped(state->overLimit);
}

fz_cookie* currentCookie() {
    return t_job ? t_job->cookie : nullptr;
}

bool currentJobOverLimit() {
    return t_job && t_job->overLimit;
}

bool currentJobAborted() {
    return t_job && (t_job->overLimit || t_job->cookie->abort);
}

void abortGroup(AbortGroup& group) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    group.aborted = true;
    // Only the cookie is set here; the watchdog cuts off memory if the job has not ended after the
    // grace period.
    for (EngineJob::State* job : r.jobs)
        if (job->group == &group)
            job->cookie->abort = 1;
}

void abortAll() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.allAborted = true;
    for (EngineJob::State* job : r.jobs) {
        job->cookie->abort = 1;
        // No grace period when quitting: the next allocation already fails.
        job->refuse = true;
    }
}

fz_alloc_context* countingAllocator() {
    return &g_allocator;
}

} // namespace pdf_detail

PdfJobLimits pdfJobLimits() {
    pdf_detail::Registry& r = pdf_detail::registry();
    std::lock_guard lock(r.mutex);
    return r.limits;
}

// Covers blocks allocated outside jobs too, at their usable size.
qint64 pdfEngineHeapBytes() {
    return pdf_detail::g_heapBytes.load(std::memory_order_relaxed);
}

void setPdfJobLimits(const PdfJobLimits& limits) {
    pdf_detail::Registry& r = pdf_detail::registry();
    std::lock_guard lock(r.mutex);
    r.limits = limits;
}
