#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

enum class LogLevel { debug, info, warning, error };

// The process-wide levelled logger. Each entry is printed to the console (stderr) as a framed
// block of at most `kMaxWidth` columns; long lines wrap inside the frame. Thread-safe.
class Logger {
public:
    static constexpr int kMaxWidth = 120;
    using Sink = std::function<void(LogLevel, const QString& block)>;

    void debug(const QString& message, const QString& error = {});
    void info(const QString& message, const QString& error = {});
    void warning(const QString& message, const QString& error = {});
    void error(const QString& message, const QString& error = {});
    void log(LogLevel level, const QString& message, const QString& error = {});

    // Entries below this level are dropped (default: debug, everything is printed).
    void setMinimumLevel(LogLevel level);
    // Replaces the console output, for example to capture entries; an empty sink restores it.
    void setSink(Sink sink);

    // The framed block for one entry, as printed.
    static QString format(LogLevel level, const QString& message, const QString& error = {});

private:
    std::mutex _mutex;
    LogLevel _minimum = LogLevel::debug;
    Sink _sink;
};

// The logger, created on first use.
Logger& logger();
