/*
 * Checks how log entries are laid out and which of them reach a sink. Layout is tested on the
 * string that format() returns, while filtering goes through the shared logger(), whose level and
 * sink the test sets again before it ends.
 */
#include "utils/logger.h"

#include <gtest/gtest.h>

namespace {

// Width by code point, with 0x2E80 to 0xA4CF taken as two columns: 150 times 中 is 300 columns,
// though the string's length is 150.
int columns(const QString& line) {
    int n = 0;
    for (char32_t c : line.toUcs4())
        n += (c >= 0x2E80 && c <= 0xA4CF) ? 2 : 1;
    return n;
}

TEST(LoggerTest, EntriesAreFramedAndNeverWiderThanTheLimit) {
    const QString longAscii(400, QLatin1Char('x'));
    const QString longChinese = QString(150, QChar(0x4E2D)); // 中, two columns each
    const QString block =
        Logger::format(LogLevel::error, longAscii + '\n' + longChinese, QStringLiteral("cause"));
    const QStringList lines = block.split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("┌")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("└")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("ERROR")));
    QString body;
    for (const QString& line : lines) {
        EXPECT_LE(columns(line), Logger::kMaxWidth) << line.toStdString();
        // Drops the border and the space after it, so that wrapped pieces join up again without a
        // gap.
        if (line.startsWith(QStringLiteral("│ ")))
            body += line.mid(2);
    }
    // Wrapping loses nothing.
    EXPECT_TRUE(body.contains(longAscii));
    EXPECT_TRUE(body.contains(longChinese));
    EXPECT_TRUE(body.endsWith(QStringLiteral("cause")));
}

TEST(LoggerTest, SinkReceivesEntriesAtOrAboveTheMinimumLevel) {
    QList<LogLevel> seen;
    logger().setSink([&](LogLevel level, const QString&) { seen << level; });
    logger().setMinimumLevel(LogLevel::warning);
    logger().debug(QStringLiteral("d"));
    logger().info(QStringLiteral("i"));
    logger().warning(QStringLiteral("w"));
    logger().error(QStringLiteral("e"));
    logger().setMinimumLevel(LogLevel::debug);
    // The sink refers to the local list, so it must be gone from the shared logger before this
    // function returns.
    logger().setSink({});
    EXPECT_EQ(seen, (QList<LogLevel>{LogLevel::warning, LogLevel::error}));
}

} // namespace
