#include "utils/startup_trace.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <mutex>
#include <set>
#include <string_view>

#include <time.h>
#include <unistd.h>

namespace {

// Milliseconds from the start of the process to now: the kernel's start time is in clock ticks
// since boot, so the figure includes loading the program and its libraries.
double sinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    timespec now{};
    if (!stat.open(QIODevice::ReadOnly) || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces and parentheses: fields are counted after its last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kStartTimeField = 19; // field 22 of the line, the 20th after the name
    if (fields.size() <= kStartTimeField)
        return 0;
    const double startedMs =
        fields[kStartTimeField].toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startedMs;
}

struct Trace {
    std::mutex mutex;
    QElapsedTimer clock;
    double offsetMs = 0; // process start to the clock's start
    double lastMs = 0;
    std::set<std::string_view> seen;
};

Trace& trace() {
    static Trace instance;
    return instance;
}

} // namespace

namespace StartupTrace {

bool enabled() {
    static const bool on = qEnvironmentVariableIsSet("LEKTO_STARTUP_TRACE");
    return on;
}

void mark(const char* phase) {
    if (!enabled())
        return;
    Trace& t = trace();
    const std::lock_guard lock(t.mutex);
    if (!t.clock.isValid()) {
        t.offsetMs = sinceProcessStart();
        t.clock.start();
    }
    if (!t.seen.insert(phase).second)
        return;
    const double now = t.offsetMs + double(t.clock.nsecsElapsed()) / 1e6;
    std::fprintf(stderr, "startup %8.1f ms  +%6.1f  %s\n", now, now - t.lastMs, phase);
    t.lastMs = now;
}

} // namespace StartupTrace
