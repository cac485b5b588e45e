/*
 * Runs the built lekto-archive program and holds its exit code and output against fixed texts or
 * against what ArchiveRepository gives for the same file. The check command goes through a table
 * of fixtures, the path command through one PDF of the corpus. Both expect a newline after the
 * printed text.
 */
#include "data/repositories/archive_repository.h"

#include "support/file_helpers.h"
#include "support/test_paths.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

ToolRun runTool(const QStringList& args) {
    return runBuiltTool(QStringLiteral("lekto-archive"), args);
}

struct CheckCase {
    const char* fixture;
    int exitCode;
    const char* output; // for exit 1: the reader's message; for exit 0: empty, see below
};

const CheckCase kCheckCases[] = {
    {"reference.json", 0, ""},
    {"no_annotations.json", 0, ""},
    {"hand_written.json", 0, ""},
    {"lasso_stroke.json", 1, "Unknown tool type: lasso\n"},
    {"array.json", 1, "expected a JSON object\n"},
};

TEST(ArchiveToolCheck, PrintsTheArchiveAsWrittenOrTheReadersError) {
    for (const CheckCase& c : kCheckCases) {
        const QString file = test_paths::data(QStringLiteral("archives/") + c.fixture);
        const ToolRun run = runTool({QStringLiteral("check"), file});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.fixture;
        if (c.exitCode != 0) {
            EXPECT_EQ(run.out, c.output) << c.fixture;
            // A rejected fixture has no archive to compare, and the ASSERT below would end the
            // whole test, not just this case.
            continue;
        }
        // The program's own writer gives the same text, strokes' times of reading aside.
        const QRegularExpression strokeTime(QStringLiteral("\"timestamp\":\\d+"));
        const std::optional<Archive> archive = ArchiveRepository::decode(file_helpers::read(file));
        ASSERT_TRUE(archive) << c.fixture;
        // Both texts get the same replacement, so "timestamp":5 and "timestamp":9 both become T
        // and compare equal, while any other difference still fails.
        EXPECT_EQ(QString::fromUtf8(run.out).replace(strokeTime, QStringLiteral("T")),
                  QString::fromUtf8(archive->toText() + '\n').replace(strokeTime, "T"))
            << c.fixture;
    }
}

TEST(ArchiveToolPath, NamesTheArchiveAfterThePdfContent) {
    const QString pdf = test_paths::corpus(QStringLiteral("real/pgfmanual.pdf"));
    // The digest covers the file's bytes, not its name, and toHex gives it in lower case.
    const QString md5 = QString::fromLatin1(
        QCryptographicHash::hash(file_helpers::read(pdf), QCryptographicHash::Md5).toHex());
    const ToolRun run = runTool({QStringLiteral("path"), pdf});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(run.out), ArchiveRepository::archivePath(md5) + '\n');
}

} // namespace
