#include "pdf/pdf_fixture.h"
#include "support/test_paths.h"

#include "pdf/pdf_document.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Text at baseline y = 700 (page space) in 12-point Helvetica: in page units the glyphs sit
// roughly between y = 792 - 700 - 12 and 792 - 700 + 3.
class PdfPageTextTest : public testing::Test {
protected:
    void SetUp() override {
        pdf_fixture::Page middle = pdf_fixture::textPage({"Middle page"});
        const QString path =
            pdf_fixture::write(dir.filePath("t.pdf"),
                               {pdf_fixture::textPage({"Hello world", "second line here", "third"}),
                                middle, pdf_fixture::textPage({"Last page text"})});
        doc = PdfDocument::open(path);
        page = doc->pageText(1);
    }

    QPointF centreOf(int index) const { return page->charBoxes()[index].center(); }

    QTemporaryDir dir;
    std::shared_ptr<PdfDocument> doc;
    std::shared_ptr<const PdfPageText> page;
};

} // namespace

TEST_F(PdfPageTextTest, TextHasOneLineBreakBetweenLinesAndABoxPerCharacter) {
    EXPECT_EQ(page->text(), "Hello world\nsecond line here\nthird");
    EXPECT_EQ(page->pageNumber(), 1);
    ASSERT_EQ(page->charBoxes().size(), page->text().size());
    ASSERT_EQ(page->lines().size(), 3);
    EXPECT_EQ(page->lines()[1].start, 12);
    EXPECT_EQ(page->lines()[1].end, 28);
    EXPECT_TRUE(page->charBoxes()[11].isEmpty()); // the line break

    const QRectF h = page->charBoxes()[0];
    EXPECT_NEAR(h.left(), 72, 0.5);
    EXPECT_GT(h.bottom(), 792 - 700);
    EXPECT_LT(h.top(), 792 - 700 - 6);
    // Characters of a line go left to right.
    EXPECT_LT(page->charBoxes()[0].right(), page->charBoxes()[4].left() + 0.01);
}

TEST_F(PdfPageTextTest, PointsFindCharactersAndCarets) {
    EXPECT_EQ(page->charIndexAt(centreOf(4)), 4);
    EXPECT_EQ(page->charIndexAt(QPointF(5, 5)), -1);
    // Left half of a character puts the caret before it, right half after it.
    const QRectF o = page->charBoxes()[4];
    EXPECT_EQ(page->caretIndexAt(QPointF(o.left() + 0.5, o.center().y())), 4);
    EXPECT_EQ(page->caretIndexAt(QPointF(o.right() - 0.5, o.center().y())), 5);
    // Beyond the end of a line, and left of its start.
    EXPECT_EQ(page->caretIndexAt(QPointF(500, o.center().y())), 11);
    EXPECT_EQ(page->caretIndexAt(QPointF(10, centreOf(12).y())), 12);
    // Above all text: the first line; far below: the last line's end.
    EXPECT_EQ(page->caretIndexAt(QPointF(10, 0)), 0);
    EXPECT_EQ(page->caretIndexAt(QPointF(500, 780)), page->text().size());
}

TEST_F(PdfPageTextTest, RangeBetweenTwoPointsIsInTextOrder) {
    const TextRange forward = page->rangeBetween(centreOf(6) - QPointF(1, 0), centreOf(19));
    EXPECT_EQ(forward, (TextRange{6, 20}));
    EXPECT_EQ(page->text().mid(6, 14), "world\nsecond l");
    EXPECT_EQ(page->rangeBetween(centreOf(19), centreOf(6) - QPointF(1, 0)), forward);
    EXPECT_EQ(page->wordRangeAt(centreOf(8)), (TextRange{6, 11}));
    EXPECT_EQ(page->wordRangeAt(QPointF(5, 5)), TextRange{});
}

TEST_F(PdfPageTextTest, BoundsOfARangeOverThreeLinesIsOneRectangle) {
    const TextRange all{0, int(page->text().size())};
    const std::optional<QRectF> bounds = page->rangeBounds(all);
    ASSERT_TRUE(bounds);
    const QList<QRectF> lines = page->rangeRects(all);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(*bounds, lines[0].united(lines[1]).united(lines[2]));
    // The widest line sets the right edge.
    EXPECT_NEAR(bounds->right(), lines[1].right(), 1e-9);

    // The same rectangle in page space: y up, top above bottom.
    const std::optional<PageSpaceRect> space = page->rangeBoundsInPageSpace({0, 5});
    ASSERT_TRUE(space);
    EXPECT_NEAR(space->left, 72, 0.5);
    EXPECT_GT(space->top, 700);
    EXPECT_LT(space->bottom, 700);
    EXPECT_GT(space->top, space->bottom);

    EXPECT_FALSE(page->rangeBounds({11, 12})); // only the line break
    EXPECT_FALSE(page->rangeBounds({3, 3}));
    EXPECT_EQ(page->rangeRects({6, 14}).size(), 2);
}

TEST_F(PdfPageTextTest, SelectionOverPagesGivesOneEntryPerPage) {
    auto textOf = [this](int n) { return doc->pageText(n); };
    const std::shared_ptr<const PdfPageText> last = doc->pageText(3);
    const PdfTextPoint anchor{1, centreOf(12) - QPointF(2, 0)};                 // before "second"
    const PdfTextPoint focus{3, last->charBoxes()[3].center() + QPointF(2, 0)}; // after "Last"
    const QList<PageTextRanges> selection = selectText(anchor, focus, textOf);
    ASSERT_EQ(selection.size(), 3);
    EXPECT_EQ(selection[0].pageNumber, 1);
    EXPECT_EQ(selection[0].selectedText(), "second line here\nthird");
    EXPECT_EQ(selection[1].selectedText(), "Middle page");
    EXPECT_EQ(selection[2].pageNumber, 3);
    EXPECT_EQ(selection[2].selectedText(), "Last");
    EXPECT_EQ(selection[2].pageText, last->text());

    // Dragging upwards selects the same.
    const QList<PageTextRanges> backwards = selectText(focus, anchor, textOf);
    ASSERT_EQ(backwards.size(), 3);
    EXPECT_EQ(backwards[2].ranges, selection[2].ranges);

    // Two points on one page; two equal points select nothing.
    EXPECT_EQ(
        selectText({1, centreOf(0) - QPointF(2, 0)}, {1, centreOf(4) - QPointF(0.5, 0)}, textOf)[0]
            .selectedText(),
        "Hell");
    EXPECT_TRUE(selectText({2, QPointF(80, 90)}, {2, QPointF(80, 90)}, textOf).isEmpty());
}

TEST_F(PdfPageTextTest, RepeatedRequestsShareOneText) {
    EXPECT_EQ(doc->pageText(1).get(), page.get());
}

TEST(PdfPageTextCorpusTest, ChineseTextIsExtractedWithBoxes) {
    const QString path = test_paths::corpus("real/cnbook.pdf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    const auto doc = PdfDocument::open(path);
    const auto text = doc->pageText(100);
    int han = 0;
    for (QChar c : text->text())
        han += c.script() == QChar::Script_Han;
    EXPECT_GT(han, 100);
    ASSERT_EQ(text->charBoxes().size(), text->text().size());
    const int first = int(text->text().indexOf(QRegularExpression("\\p{Han}")));
    ASSERT_GE(first, 0);
    const QRectF box = text->charBoxes()[first];
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(text->charIndexAt(box.center()), first);
}

// The text read from the display list that rendering the page kept is the text read from the page
// itself: the ligatures of TeX's fonts, Chinese text, and a turned, cropped page.
TEST(PdfPageTextCorpusTest, TextFromTheRenderedListIsTextFromThePage) {
    QTemporaryDir dir;
    pdf_fixture::Page turned = pdf_fixture::textPage({"Turned a quarter", "and cropped"});
    turned.rotate = 90;
    turned.cropBox = QRectF(36, 480, 400, 260);
    const QString written = pdf_fixture::write(dir.filePath("turned.pdf"), {turned});
    struct Case {
        QString path;
        int page;
    };
    const Case cases[] = {
        {written, 1},
        {test_paths::corpus("real/pgfmanual.pdf"), 12},
        {test_paths::corpus("real/pgfmanual.pdf"), 240},
        {test_paths::corpus("real/cnbook.pdf"), 100},
        {test_paths::corpus("real/ctex.pdf"), 3},
        {test_paths::corpus("real/ctex.pdf"), 40},
    };
    for (const Case& c : cases) {
        if (!QFile::exists(c.path))
            GTEST_SKIP() << "corpus not found";
        const auto fromPage = PdfDocument::open(c.path)->pageText(c.page);
        const auto rendered = PdfDocument::open(c.path);
        rendered->preparePage(c.page);
        const auto fromList = rendered->pageText(c.page);
        const QString where = QStringLiteral("%1 page %2").arg(c.path.section('/', -1)).arg(c.page);
        ASSERT_GT(fromPage->text().size(), 10) << where.toStdString();
        EXPECT_EQ(fromList->text(), fromPage->text()) << where.toStdString();
        EXPECT_EQ(fromList->charBoxes(), fromPage->charBoxes()) << where.toStdString();
        ASSERT_EQ(fromList->lines().size(), fromPage->lines().size()) << where.toStdString();
        for (int i = 0; i < fromPage->lines().size(); ++i) {
            const PdfPageText::Line& a = fromList->lines()[i];
            const PdfPageText::Line& b = fromPage->lines()[i];
            EXPECT_TRUE(a.start == b.start && a.end == b.end && a.bounds == b.bounds)
                << where.toStdString() << " line " << i;
        }
    }
}

// ---- turned and cropped pages --------------------------------------------------------------

namespace {

class TurnedPageTextTest : public testing::TestWithParam<pdf_fixture::TurnCase> {
protected:
    void SetUp() override {
        turned = pdf_fixture::writeTurnedText(GetParam(), dir.path());
        if (turned.path.isEmpty())
            GTEST_SKIP() << "corpus or qpdf not found";
        doc = PdfDocument::open(turned.path);
        text = doc->pageText(1);
        ASSERT_EQ(doc->page(1).rotation, GetParam().rotate);
    }

    // Between the characters before and at `index` of one line: where a drag starts or ends to
    // take exactly the characters from `index` on, or up to it, whichever way the line runs.
    QPointF between(int index) const {
        const QRectF a = text->charBoxes()[index - 1];
        const QRectF b = text->charBoxes()[index];
        EXPECT_FALSE(a.isEmpty() || b.isEmpty()) << index;
        return (a.center() + b.center()) / 2;
    }

    QTemporaryDir dir;
    std::shared_ptr<PdfDocument> doc;
    std::shared_ptr<const PdfPageText> text;
    pdf_fixture::TurnedText turned;
};

} // namespace

// Drags along a line, across lines and back select exactly the characters between their ends,
// however the page is turned and wherever its crop box starts.
TEST_P(TurnedPageTextTest, DragsSelectTheCharactersBetweenTheirEnds) {
    const QString& all = text->text();
    const int start = int(all.indexOf(turned.line));
    ASSERT_GT(start, 0);
    const int end = start + int(turned.line.size());
    EXPECT_EQ(text->rangeBetween(between(start), between(end)), (TextRange{start, end}));
    EXPECT_EQ(text->rangeBetween(between(end), between(start)), (TextRange{start, end}));

    const int from = int(all.indexOf(turned.span.first));
    const int to = int(all.indexOf(turned.span.second)) + int(turned.span.second.size());
    ASSERT_TRUE(from > 0 && to > from);
    const QList<PageTextRanges> selection =
        selectText({1, between(from)}, {1, between(to)}, [this](int) { return text; });
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection[0].selectedText().toStdString(), all.mid(from, to - from).toStdString());

    // A word under the pointer, and the caret on either half of a character.
    const QRectF box = text->charBoxes()[start + 1];
    EXPECT_EQ(text->wordRangeAt(box.center()).start, start);
    EXPECT_EQ(text->caretIndexAt((box.center() + between(start + 1)) / 2), start + 1);
    EXPECT_EQ(text->caretIndexAt((box.center() + between(start + 2)) / 2), start + 2);
}

INSTANTIATE_TEST_SUITE_P(PdfPageText, TurnedPageTextTest,
                         testing::ValuesIn(pdf_fixture::kTurnCases),
                         [](const auto& test) { return std::string(test.param.name); });
