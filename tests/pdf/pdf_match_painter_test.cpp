#include "support/test_paths.h"

#include "pdf/pdf_match_painter.h"
#include "pdf/pdf_text_searcher.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kMatch(0, 0, 255);
const QColor kCurrent(255, 0, 0);

// A page of hyperref.pdf drawn at twice its size into a white image, a little away from the
// image's corner, with the painter's marks on it.
struct PaintedPage {
    QImage image;
    QRectF pageRect;
    PdfPageGeometry geometry;

    PaintedPage(const PdfDocument& doc, int pageNumber, const PdfPagePainter& painter)
        : geometry(doc.page(pageNumber)) {
        pageRect = QRectF(QPointF(15, 25), geometry.size * 2);
        const QPoint corner = pageRect.bottomRight().toPoint() + QPoint(15, 25);
        image = QImage(corner.x(), corner.y(), QImage::Format_RGB32);
        image.fill(kWhite);
        QPainter p(&image);
        painter(p, pageRect, geometry);
    }

    QColor at(const QRectF& pageUnits) const {
        return image.pixelColor(geometry.unitsToView(pageUnits, pageRect).center().toPoint());
    }
    bool isBlank() const {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != kWhite)
                    return false;
        return true;
    }
};

} // namespace

TEST(PdfMatchPainterTest, MarksEveryMatchOfThePageAndTheCurrentOneStronger) {
    const QString path = test_paths::corpus("real/hyperref.pdf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    const auto doc = PdfDocument::open(path);
    PdfTextSearcher searcher(doc);
    searcher.setDebounceInterval(0);
    QSignalSpy finished(&searcher, &PdfTextSearcher::finished);
    searcher.startSearch("linktoc");
    ASSERT_TRUE(finished.wait(60000));

    // A page with several matches while the current one is on an earlier page.
    const int page = 75;
    const QList<int> onPage = searcher.matchIndicesOnPage(page);
    ASSERT_GE(onPage.size(), 3);
    ASSERT_LT(searcher.currentMatchIndex(), onPage[0]);
    const PdfPagePainter painter = searchMatchPainter(searcher, {kMatch, kCurrent});
    const PaintedPage light(*doc, page, painter);
    for (int index : onPage)
        for (const QRectF& rect : searcher.matches()[index].rects)
            EXPECT_EQ(light.at(rect), kMatch) << index;
    // Only the matches: the page's corner and a word that is not a match stay white.
    EXPECT_EQ(light.image.pixelColor(light.pageRect.topLeft().toPoint() + QPoint(2, 2)), kWhite);
    const auto text = doc->pageText(page);
    const int other = int(text->text().indexOf("define@key"));
    ASSERT_GE(other, 0);
    EXPECT_EQ(light.at(text->charBoxes()[other]), kWhite);

    searcher.goToMatch(onPage[1]);
    const PaintedPage current(*doc, page, painter);
    EXPECT_EQ(current.at(searcher.matches()[onPage[1]].rects[0]), kCurrent);
    EXPECT_EQ(current.at(searcher.matches()[onPage[0]].rects[0]), kMatch);
    EXPECT_EQ(current.at(searcher.matches()[onPage[2]].rects[0]), kMatch);

    // A page without matches is left alone.
    ASSERT_TRUE(searcher.matchIndicesOnPage(page + 1).isEmpty());
    EXPECT_TRUE(PaintedPage(*doc, page + 1, painter).isBlank());

    // The default colours: light for the others, visibly stronger for the current match.
    const PaintedPage defaults(*doc, page, searchMatchPainter(searcher));
    const QColor weak = defaults.at(searcher.matches()[onPage[0]].rects[0]);
    const QColor strong = defaults.at(searcher.matches()[onPage[1]].rects[0]);
    EXPECT_NE(weak, kWhite);
    EXPECT_LT(qGray(strong.rgb()) + 20, qGray(weak.rgb()));
}

TEST(PdfMatchPainterTest, PaintsNothingOnceTheSearcherIsGone) {
    const QString path = test_paths::corpus("real/hyperref.pdf");
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    const auto doc = PdfDocument::open(path);
    PdfPagePainter painter;
    {
        PdfTextSearcher searcher(doc);
        painter = searchMatchPainter(searcher, {kMatch, kCurrent});
    }
    EXPECT_TRUE(PaintedPage(*doc, 1, painter).isBlank());
}
