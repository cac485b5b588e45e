// The engine on the real documents of the corpus: what a reader of those books sees.
#include "support/test_paths.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_text_searcher.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::shared_ptr<PdfDocument> openCorpus(const QString& name) {
    const QString path = test_paths::corpus("real/" + name);
    return QFile::exists(path) ? PdfDocument::open(path) : nullptr;
}

void expectNear(const QRectF& actual, const QRectF& expected, double tolerance = 1e-2) {
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

// The union of the character boxes of text[start, end), skipping line breaks.
QRectF unionOfBoxes(const PdfPageText& text, int start, int end) {
    QRectF all;
    for (int i = start; i < end; ++i)
        if (!text.charBoxes()[i].isEmpty())
            all = all.united(text.charBoxes()[i]);
    return all;
}

struct DocumentCase {
    QString file;
    int pages;
    int page;       // a page on which
    QString phrase; // this phrase stands on one line
};

class PdfRealDocumentTest : public testing::TestWithParam<DocumentCase> {};

} // namespace

// Page count, a known phrase on its page, and selecting that phrase from its first to its last
// character with the mouse: the selected text and the bounds a marker would keep.
TEST_P(PdfRealDocumentTest, CountsPagesFindsAPhraseAndSelectsIt) {
    const DocumentCase& c = GetParam();
    const auto doc = openCorpus(c.file);
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    EXPECT_EQ(doc->pageCount(), c.pages);
    EXPECT_EQ(doc->pageSizes().size(), c.pages);

    const auto text = doc->pageText(c.page);
    const int start = int(text->text().indexOf(c.phrase));
    ASSERT_GE(start, 0) << text->text().toStdString();
    const int end = start + int(c.phrase.size());

    // Inside the left half of the first character and the right half of the last one.
    const QRectF first = text->charBoxes()[start];
    const QRectF last = text->charBoxes()[end - 1];
    const PdfTextPoint anchor{c.page, {first.left() + first.width() * 0.2, first.center().y()}};
    const PdfTextPoint focus{c.page, {last.right() - last.width() * 0.2, last.center().y()}};
    const QList<PageTextRanges> selection =
        selectText(anchor, focus, [&](int n) { return doc->pageText(n); });
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection[0].pageNumber, c.page);
    EXPECT_EQ(selection[0].selectedText(), c.phrase);
    ASSERT_EQ(selection[0].ranges, (QList<TextRange>{{start, end}}));

    const std::optional<QRectF> bounds = text->rangeBounds({start, end});
    ASSERT_TRUE(bounds);
    expectNear(*bounds, unionOfBoxes(*text, start, end), 1e-9);
    EXPECT_TRUE(QRectF(QPointF(0, 0), doc->pageSize(c.page)).contains(*bounds));
    EXPECT_TRUE(bounds->contains(anchor.point));
    EXPECT_TRUE(bounds->contains(focus.point));
    // The page-space form, as a marker stores it, converts back to the same rectangle.
    const std::optional<PageSpaceRect> space = text->rangeBoundsInPageSpace({start, end});
    ASSERT_TRUE(space);
    expectNear(doc->page(c.page).toPageUnits(*space), *bounds);
}

INSTANTIATE_TEST_SUITE_P(
    PdfCorpus, PdfRealDocumentTest,
    testing::Values(DocumentCase{"pgfmanual.pdf", 1321, 100,
                                 "the percentage of Wind is nearly three times larger"},
                    DocumentCase{"source2e.pdf", 1221, 100,
                                 "(End definition for \\@car and \\@cdr.)"},
                    DocumentCase{"cnbook.pdf", 429, 100, "这些参数必须依次出现在宏定义中"},
                    DocumentCase{"hyperref.pdf", 516, 3, "Help macros for postprocessing"}),
    [](const auto& test) { return test.param.file.section('.', 0, 0).toStdString(); });

TEST(PdfCorpusTest, OutlineKeepsItsDepthTitlesAndDestinations) {
    const auto doc = openCorpus("hyperref.pdf");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    const QList<PdfOutlineNode> outline = doc->outline();
    ASSERT_GE(outline.size(), 6);
    EXPECT_EQ(outline[0].title, "1 Documentation overview for hyperref");
    EXPECT_EQ(outline[1].title, "2 Contents");
    EXPECT_EQ(outline[3].title, "4 Package options and setup");
    ASSERT_TRUE(outline[3].destination);
    EXPECT_EQ(outline[3].destination->pageNumber, 11);

    const PdfOutlineNode& strings = outline[5];
    EXPECT_EQ(strings.title, "6 Dealing with PDF strings");
    ASSERT_GE(strings.children.size(), 2);
    EXPECT_EQ(strings.children[1].title, "6.2 Definition of \\pdfstringdef");
    ASSERT_FALSE(strings.children[1].children.isEmpty());
    const PdfOutlineNode& leaf = strings.children[1].children[0];
    EXPECT_EQ(leaf.title, "6.2.1 Preprocessing");
    ASSERT_TRUE(leaf.destination);
    EXPECT_EQ(leaf.destination->pageNumber, 20);

    // Three levels, and every destination is a page of the document.
    int deepest = 0;
    std::function<void(const QList<PdfOutlineNode>&, int)> walk =
        [&](const QList<PdfOutlineNode>& nodes, int depth) {
            for (const PdfOutlineNode& node : nodes) {
                deepest = std::max(deepest, depth);
                EXPECT_FALSE(node.title.isEmpty());
                if (node.destination) {
                    EXPECT_GE(node.destination->pageNumber, 1);
                    EXPECT_LE(node.destination->pageNumber, doc->pageCount());
                }
                walk(node.children, depth + 1);
            }
        };
    walk(outline, 1);
    EXPECT_EQ(deepest, 3);
}

// A link's rectangle lies over the words that carry it, and it leads where those words say.
TEST(PdfCorpusTest, WebAndInDocumentLinksSitOnTheirText) {
    const auto doc = openCorpus("hyperref.pdf");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    const struct {
        int page;
        QString url;     // a web link, or
        int targetPage;  // a link into the document
        QString caption; // text under the link
    } cases[] = {
        {21, "https://github.com/latex3/hyperref/issues/37", 0, "github.com/latex3/hyperref"},
        {52, "http://tracker.luatex.org/view.php?id=773", 0, "tracker.luatex.org"},
        {2, {}, 7, "hycheck"},
        {2, {}, 11, "Package options and setup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const auto text = doc->pageText(c.page);
        bool found = false;
        for (const PdfLink& link : doc->links(c.page)) {
            if (!c.url.isEmpty()
                    ? link.url != c.url
                    : !link.destination || link.destination->pageNumber != c.targetPage)
                continue;
            QString under;
            for (int i = 0; i < text->text().size(); ++i)
                if (link.rect.contains(text->charBoxes()[i].center()))
                    under += text->text()[i];
            found = found || under.contains(c.caption);
            if (link.destination) {
                const QSizeF target = doc->pageSize(c.targetPage);
                EXPECT_TRUE(!link.destination->hasY() ||
                            (link.destination->point.y() >= 0 &&
                             link.destination->point.y() <= target.height()));
            }
        }
        EXPECT_TRUE(found);
    }
}

namespace {

struct SearchCase {
    QString file;
    QString query;
};

class PdfCorpusSearchTest : public testing::TestWithParam<SearchCase> {};

} // namespace

// The searcher's matches against the page texts read one by one: the same pages, each
// occurrence once, in order, with ranges, texts and rectangles that point at the occurrence.
TEST_P(PdfCorpusSearchTest, MatchesEveryOccurrenceInPageOrder) {
    const SearchCase& c = GetParam();
    const auto doc = openCorpus(c.file);
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    QSignalSpy finished(&searcher, &PdfTextSearcher::finished);
    searcher.startSearch(c.query);
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(searcher.searchedPageCount(), doc->pageCount());

    QList<int> expectedPages;
    int expectedMatches = 0;
    for (int page = 1; page <= doc->pageCount(); ++page) {
        QString text = doc->pageText(page)->text();
        text.replace('\n', ' ');
        const int count = int(text.count(c.query, Qt::CaseInsensitive));
        expectedMatches += count;
        if (count > 0)
            expectedPages.append(page);
    }
    ASSERT_GT(expectedMatches, 1);
    const QList<PdfTextMatch>& matches = searcher.matches();
    EXPECT_EQ(matches.size(), expectedMatches);

    QList<int> pages;
    for (int i = 0; i < matches.size(); ++i) {
        const PdfTextMatch& m = matches[i];
        if (pages.isEmpty() || pages.last() != m.pageNumber)
            pages.append(m.pageNumber);
        if (i > 0 && matches[i - 1].pageNumber == m.pageNumber) {
            EXPECT_GE(m.range.start, matches[i - 1].range.end);
        }
        const auto text = doc->pageText(m.pageNumber);
        EXPECT_EQ(text->text().mid(m.range.start, m.range.end - m.range.start), m.text);
        EXPECT_EQ(m.text.compare(c.query, Qt::CaseInsensitive), 0) << m.text.toStdString();
        ASSERT_FALSE(m.rects.isEmpty());
        const int under = text->charIndexAt(m.rects[0].center());
        EXPECT_TRUE(under >= m.range.start && under < m.range.end);
    }
    EXPECT_EQ(pages, expectedPages);
}

INSTANTIATE_TEST_SUITE_P(PdfCorpus, PdfCorpusSearchTest,
                         testing::Values(SearchCase{"hyperref.pdf", "LinkToc"},
                                         SearchCase{"cnbook.pdf", "宏定义"}),
                         [](const auto& test) {
                             return test.param.file.section('.', 0, 0).toStdString();
                         });

namespace {

class PdfRotatedPageTest : public testing::TestWithParam<int> {};

} // namespace

// A real page turned by qpdf: the same text, its boxes where the turn puts them, and every
// conversion back to the unturned page's space.
TEST_P(PdfRotatedPageTest, ConvertsBothWays) {
    const int angle = GetParam();
    const QString source = test_paths::corpus("real/hyperref.pdf");
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (!QFile::exists(source) || qpdf.isEmpty())
        GTEST_SKIP() << "corpus or qpdf not found";
    QTemporaryDir dir;
    const QString turned = dir.filePath("turned.pdf");
    ASSERT_EQ(QProcess::execute(qpdf, {"--empty", "--pages", source, "3", "--",
                                       QString("--rotate=+%1:1").arg(angle), turned}),
              0);
    const auto original = PdfDocument::open(source);
    const auto doc = PdfDocument::open(turned);
    const PdfPageGeometry& before = original->page(3);
    const PdfPageGeometry& after = doc->page(1);
    EXPECT_EQ(after.rotation, (before.rotation + angle) % 360);
    EXPECT_EQ(after.size, angle == 180 ? before.size : before.size.transposed());
    const QImage image = doc->renderPage(1, 0.5);
    EXPECT_EQ(image.size(), QSize(int(std::ceil(after.size.width() * 0.5)),
                                  int(std::ceil(after.size.height() * 0.5))));

    const auto oldText = original->pageText(3);
    const auto newText = doc->pageText(1);
    const QString phrase = "Help macros for postprocessing";
    const int at = int(oldText->text().indexOf(phrase));
    const int newAt = int(newText->text().indexOf(phrase));
    ASSERT_GE(at, 0);
    ASSERT_GE(newAt, 0);
    // The phrase's box, taken to page space on the original page and back to units on the
    // turned one, is where the turned page's text says it is.
    const QRectF oldBounds = *oldText->rangeBounds({at, at + int(phrase.size())});
    const QRectF newBounds = *newText->rangeBounds({newAt, newAt + int(phrase.size())});
    const PageSpaceRect space = before.toPageSpace(oldBounds);
    expectNear(after.toPageUnits(space), newBounds, 0.5);
    const PageSpaceRect back = after.toPageSpace(newBounds);
    EXPECT_NEAR(back.left, space.left, 0.5);
    EXPECT_NEAR(back.top, space.top, 0.5);
    EXPECT_NEAR(back.right, space.right, 0.5);
    EXPECT_NEAR(back.bottom, space.bottom, 0.5);

    // Through the view of a page drawn at twice its size, away from the origin.
    const QRectF pageRect(QPointF(30, 40), after.size * 2);
    const QRectF view = after.spaceToView(space, pageRect);
    expectNear(view, QRectF(newBounds.topLeft() * 2, newBounds.size() * 2).translated(30, 40), 1.0);
    const PageSpaceRect fromView = after.viewToSpace(view, pageRect);
    EXPECT_NEAR(fromView.left, space.left, 1e-6);
    EXPECT_NEAR(fromView.top, space.top, 1e-6);
    EXPECT_NEAR(fromView.right, space.right, 1e-6);
    EXPECT_NEAR(fromView.bottom, space.bottom, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(PdfCorpus, PdfRotatedPageTest, testing::Values(90, 180, 270),
                         [](const auto& test) { return "rotate" + std::to_string(test.param); });
