/*
 * Checks the list behind the merge form without any widgets: adding, moving and removing files,
 * the totals, and when a change is signalled. The fixture writes two PDFs of 10 and 8 pages once
 * for the suite, and each test fills its own model from them, so the tests share files but no list
 * state. Results are compared by file name in list order.
 */
#include "ui/pdftools/tool_fixtures.h"
#include "ui/pdftools/vm/pdf_merge_view_model.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class PDFMergeViewModelTest : public testing::Test {
protected:
    // Runs once before the first test, when no fixture object exists yet, which is why the members
    // it fills are static.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        first = tool_fixtures::pages(dir->path(), "document1.pdf", 10);
        second = tool_fixtures::pages(dir->path(), "document2.pdf", 8);
    }
    // Deleting the QTemporaryDir also removes the folder and the files in it.
    static void TearDownTestSuite() { delete dir; }

    static QStringList names(const PDFMergeViewModel& model) {
        QStringList result;
        for (const PDFFile& file : model.files())
            result << file.name;
        return result;
    }

    static QTemporaryDir* dir;
    static QString first, second;
};

QTemporaryDir* PDFMergeViewModelTest::dir = nullptr;
QString PDFMergeViewModelTest::first;
QString PDFMergeViewModelTest::second;

// Drop positions count the dragged entry itself: dropping the first entry at 1 (just below
// itself) leaves it in place, dropping it at 2 (after the second) moves it down.
TEST_F(PDFMergeViewModelTest, MoveTakesTheDropPositionBeforeRemoval) {
    const QStringList original = {"document1.pdf", "document2.pdf"};
    const QStringList swapped = {"document2.pdf", "document1.pdf"};
    struct Case {
        int from, to;
        QStringList expected;
    };
    // With two files, entries are 0 to 1 and drop positions 0 to 2. For 0 -> 2, taking the entry
    // out shifts the end of the list to index 1, where it is put back. The rows with -1, 3 or
    // entry 2 are out of range and change nothing.
    const Case cases[] = {
        {0, 0, original}, {0, 1, original},  {0, 2, swapped},  {1, 0, swapped},  {1, 1, original},
        {1, 2, original}, {-1, 0, original}, {0, 3, original}, {2, 0, original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        PDFMergeViewModel model;
        model.addFiles({first, second});
        QSignalSpy changed(&model, &PDFMergeViewModel::changed);
        model.moveFile(c.from, c.to);
        EXPECT_EQ(names(model), c.expected);
        // A move that leaves the order as it was must not emit the signal, so views are not
        // rebuilt for nothing.
        EXPECT_EQ(changed.count(), c.expected == original ? 0 : 1);
        EXPECT_EQ(model.totalPages(), 18);
    }
}

TEST_F(PDFMergeViewModelTest, AddingReadsTheRealFiles) {
    PDFMergeViewModel model;
    EXPECT_TRUE(model.files().isEmpty());
    EXPECT_FALSE(model.canMerge());
    QFile::copy(first, dir->filePath("not really.pdf"));
    QFile text(dir->filePath("text.pdf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("only text");
    text.close();

    QSignalSpy changed(&model, &PDFMergeViewModel::changed);
    // One batch mixes two good files, a repeat, a text file named as a PDF and a path that does
    // not exist. The repeat is dropped without being reported as a problem.
    const QStringList problems =
        model.addFiles({first, second, first, text.fileName(), dir->filePath("missing.pdf")});
    EXPECT_EQ(names(model), (QStringList{"document1.pdf", "document2.pdf"})); // no duplicate
    EXPECT_EQ(problems.size(), 2);                                            // text, missing
    // The batch gives one signal, not one per file.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.totalPages(), 18);
    EXPECT_DOUBLE_EQ(model.totalSize(),
                     (QFileInfo(first).size() + QFileInfo(second).size()) / 1048576.0);
    EXPECT_DOUBLE_EQ(model.estimatedMergedSize(), model.totalSize() * 0.95);
    EXPECT_TRUE(model.canMerge());

    // Removing a path that is not in the list does nothing.
    model.removeFile(dir->filePath("unknown.pdf"));
    EXPECT_EQ(model.files().size(), 2);
    model.removeFile(first);
    EXPECT_EQ(names(model), (QStringList{"document2.pdf"}));
}

} // namespace
