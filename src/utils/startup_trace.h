#pragma once

// A trace of the start-up for finding where its time goes: with LEKTO_STARTUP_TRACE set, each
// phase prints once to stderr the milliseconds since the process began, and since the last phase.
// Without it a phase costs one flag test. Thread-safe.
namespace StartupTrace {

// Whether the trace is on (read once from the environment).
bool enabled();
// Marks the end of a phase, named by a string literal; a phase reached again is not printed again.
void mark(const char* phase);

} // namespace StartupTrace
