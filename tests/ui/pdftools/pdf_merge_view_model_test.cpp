#include "ui/pdftools/vm/pdf_merge_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

QStringList names(const PDFMergeViewModel& model) {
    QStringList result;
    for (const PDFFile& file : model.files())
        result << file.name;
    return result;
}

// Drop positions count the dragged entry itself: dropping the first entry at 1 (just below
// itself) leaves it in place, dropping it at 2 (after the second) moves it down.
TEST(PDFMergeViewModelTest, MoveTakesTheDropPositionBeforeRemoval) {
    const QStringList original = {"document1.pdf", "document2.pdf"};
    const QStringList swapped = {"document2.pdf", "document1.pdf"};
    struct Case {
        int from, to;
        QStringList expected;
    };
    const Case cases[] = {
        {0, 0, original}, {0, 1, original},  {0, 2, swapped},  {1, 0, swapped},  {1, 1, original},
        {1, 2, original}, {-1, 0, original}, {0, 3, original}, {2, 0, original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        PDFMergeViewModel model;
        QSignalSpy changed(&model, &PDFMergeViewModel::changed);
        model.moveFile(c.from, c.to);
        EXPECT_EQ(names(model), c.expected);
        EXPECT_EQ(changed.count(), c.expected == original ? 0 : 1);
        EXPECT_EQ(model.totalPages(), 18);
    }
}

TEST(PDFMergeViewModelTest, RemovingAnUnknownNameChangesNothing) {
    PDFMergeViewModel model;
    QSignalSpy changed(&model, &PDFMergeViewModel::changed);
    model.removeFile("document3.pdf");
    EXPECT_EQ(model.files().size(), 2);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
