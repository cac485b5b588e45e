#include "pdf/pdf_fixture.h"
#include "support/tool_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// `lekto-pdf search` prints one line per match: the page, a tab, and the page's lines the match
// touches joined by a space, as the reader's search matches across lines.
TEST(PdfSearchCommandTest, PrintsEachMatchWithTheLinesItTouches) {
    QTemporaryDir dir;
    const QString file = pdf_fixture::write(
        dir.filePath("search.pdf"),
        {pdf_fixture::textPage({"Alpha needle one", "nothing here"}),
         pdf_fixture::textPage({"no match"}),
         pdf_fixture::textPage({"two NEEDLE and needle", "split nee", "dle ends"})});
    struct Case {
        const char* term;
        int exitCode;
        QString output;
    };
    const Case cases[] = {
        {"needle", 0, "1\tAlpha needle one\n3\ttwo NEEDLE and needle\n3\ttwo NEEDLE and needle\n"},
        {"one nothing", 0, "1\tAlpha needle one nothing here\n"},
        {"nee dle", 0, "3\tsplit nee dle ends\n"},
        {"absent", 0, ""},
        {"  ", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const ToolRun run =
            runBuiltTool("lekto-pdf", {"search", file, QString::fromLatin1(c.term)});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(QString::fromUtf8(run.out), c.output);
    }
}
