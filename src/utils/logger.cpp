/*
 * Frames log entries as text blocks and sends them to stderr or to a replacement sink. The level
 * methods all go through log(), which holds the mutex across the level test, formatting and
 * output, so blocks from different threads do not mix. The sink is called under that same
 * non-recursive mutex and therefore must not log through this logger or change its settings.
 */
#include "utils/logger.h"

#include <QDateTime>

#include <cstdio>

namespace {

const QString kTopLeft = QStringLiteral("┌");
const QString kMiddleLeft = QStringLiteral("├");
const QString kBottomLeft = QStringLiteral("└");
const QString kVertical = QStringLiteral("│ ");
const QChar kHorizontal = QChar(0x2500);
const QChar kDotted = QChar(0x2504);

QString levelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return QStringLiteral("DEBUG");
    case LogLevel::info:
        return QStringLiteral("INFO");
    case LogLevel::warning:
        return QStringLiteral("WARNING");
    case LogLevel::error:
        return QStringLiteral("ERROR");
    }
    return {};
}

// Columns a character takes on a terminal: East Asian wide characters take two.
int columnsOf(char32_t c) {
    // For example U+4E2D lies in 0x2E80 to 0xA4CF and counts as two columns.
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// Splits one line into pieces of at most `width` columns, never inside a character.
QStringList wrap(const QString& line, int width) {
    QStringList pieces;
    QString current;
    int used = 0;
    // Going by code points keeps surrogate pairs whole.
    for (char32_t c : line.toUcs4()) {
        const int w = columnsOf(c);
        // The emptiness test stops a character wider than `width` from producing an empty piece.
        // With width 5, "ab中文" reaches 4 columns after 中, and 文 would make 6, so it starts the
        // next piece.
        if (used + w > width && !current.isEmpty()) {
            pieces << current;
            current.clear();
            used = 0;
        }
        current += QString::fromUcs4(&c, 1);
        used += w;
    }
    // An empty line still gives one empty piece, so blank lines show up inside the frame.
    pieces << current;
    return pieces;
}

void appendLines(QStringList& out, const QString& text) {
    // 120 less the two-column border and one more leaves 117 columns for text.
    const int width = Logger::kMaxWidth - kVertical.size() - 1;
    for (const QString& line : text.split('\n'))
        for (const QString& piece : wrap(line, width))
            out << kVertical + piece;
}

} // namespace

QString Logger::format(LogLevel level, const QString& message, const QString& error) {
    // One less than the maximum, because the corner or tee in front takes a column.
    const QString rule(kMaxWidth - 1, kHorizontal);
    const QString dotted(kMaxWidth - 1, kDotted);
    QStringList lines;
    lines << kTopLeft + rule;
    lines << kVertical + levelName(level) + QStringLiteral("  ") +
                 QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    lines << kMiddleLeft + dotted;
    appendLines(lines, message);
    if (!error.isEmpty()) {
        lines << kMiddleLeft + dotted;
        appendLines(lines, error);
    }
    lines << kBottomLeft + rule;
    return lines.join('\n');
}

void Logger::log(LogLevel level, const QString& message, const QString& error) {
    std::lock_guard lock(_mutex);
    // Compares by declaration order, so the LogLevel enumerators must stay in rising severity.
    if (level < _minimum)
        return;
    const QString block = format(level, message, error);
    if (_sink) {
        _sink(level, block);
        return;
    }
    std::fprintf(stderr, "%s\n", block.toUtf8().constData());
    std::fflush(stderr);
}

void Logger::debug(const QString& message, const QString& error) {
    log(LogLevel::debug, message, error);
}
void Logger::info(const QString& message, const QString& error) {
    log(LogLevel::info, message, error);
}
void Logger::warning(const QString& message, const QString& error) {
    log(LogLevel::warning, message, error);
}
void Logger::error(const QString& message, const QString& error) {
    log(LogLevel::error, message, error);
}

void Logger::setMinimumLevel(LogLevel level) {
    std::lock_guard lock(_mutex);
    _minimum = level;
}

void Logger::setSink(Sink sink) {
    // Waits for an entry being written, so the old sink is no longer running once this returns.
    std::lock_guard lock(_mutex);
    _sink = std::move(sink);
}

Logger& logger() {
    // Initialisation of a local static is thread-safe, so the first use may come from any thread.
    static Logger instance;
    return instance;
}
