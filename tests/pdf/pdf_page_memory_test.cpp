#include "pdf/pdf_fixture.h"

#include "pdf/detail/page_memory.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A page dark with text, and a blank page of the same size.
std::shared_ptr<PdfDocument> inkedAndBlank(const QTemporaryDir& dir) {
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines.append(QString(60, QLatin1Char('M')));
    pdf_fixture::Page inked = pdf_fixture::textPage(lines);
    for (pdf_fixture::Text& text : inked.texts)
        text.size = 20;
    return PdfDocument::open(
        pdf_fixture::write(dir.filePath("memory.pdf"), {inked, pdf_fixture::Page{}}));
}

bool allWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) != 255 || qGreen(row[x]) != 255 || qBlue(row[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

// A page drawn into memory another page was drawn into shows nothing of that page, and the
// memory is really taken again rather than mapped anew.
TEST(PdfPageMemoryTest, ReusedMemoryShowsNothingOfTheLastPage) {
    QTemporaryDir dir;
    const auto doc = inkedAndBlank(dir);
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        qsizetype inkedBytes = 0;
        {
            const QImage inked = doc->renderPage(1, scale);
            ASSERT_FALSE(allWhite(inked));
            inkedBytes = inked.sizeInBytes();
        }
        const std::size_t pooled = pdf_detail::pooledPageMemoryBytes();
        ASSERT_GE(pooled, std::size_t(inkedBytes));
        const QImage blank = doc->renderPage(2, scale);
        ASSERT_EQ(blank.sizeInBytes(), inkedBytes);
        EXPECT_EQ(pdf_detail::pooledPageMemoryBytes(), pooled - std::size_t(inkedBytes));
        EXPECT_TRUE(allWhite(blank));
    }
}

// Freed page memory of many sizes at once (a zoom through every step, say) is kept only up to
// the pool's bound; the rest goes back to the system.
TEST(PdfPageMemoryTest, ThePoolKeepsNoMoreThanItsBound) {
    QTemporaryDir dir;
    const auto doc = inkedAndBlank(dir);
    QList<QImage> images;
    qsizetype held = 0;
    for (double scale = 1.0; held <= qsizetype(2 * pdf_detail::kPageMemoryPoolBytes);
         scale += 0.25) {
        images.append(doc->renderPage(2, scale));
        held += images.last().sizeInBytes();
    }
    images.clear();
    EXPECT_GT(pdf_detail::pooledPageMemoryBytes(), 0u);
    EXPECT_LE(pdf_detail::pooledPageMemoryBytes(), pdf_detail::kPageMemoryPoolBytes);
}

// The memory kept for the next page goes back to the system when asked, and by itself once a
// render service has had nothing to draw for a while; pages drawn afterwards are still right.
TEST(PdfPageMemoryTest, ThePoolGivesItsMemoryBackWhenTrimmed) {
    QTemporaryDir dir;
    const auto doc = inkedAndBlank(dir);
    doc->renderPage(1, 1.0);
    ASSERT_GT(pdf_detail::pooledPageMemoryBytes(), 0u);
    pdf_detail::trimPageMemory();
    EXPECT_EQ(pdf_detail::pooledPageMemoryBytes(), 0u);
    EXPECT_TRUE(allWhite(doc->renderPage(2, 1.0)));

    PdfRenderService service(doc);
    QSignalSpy rendered(&service, &PdfRenderService::rendered);
    PdfRenderRequest request;
    request.pageNumber = 1;
    request.scale = 1.25;
    service.request(request);
    ASSERT_TRUE(rendered.wait(20000));
    // Dropping the image puts its memory in the pool; idle, the service lets it go.
    service.clearCache();
    rendered.clear();
    ASSERT_GT(pdf_detail::pooledPageMemoryBytes(), 0u);
    EXPECT_TRUE(QTest::qWaitFor([] { return pdf_detail::pooledPageMemoryBytes() == 0; }, 20000));
    // What the idle service let go of (the file's parsed objects too) is read again as needed.
    for (int page : {1, 2}) {
        request.pageNumber = page;
        service.request(request);
        ASSERT_TRUE(rendered.wait(20000));
        EXPECT_EQ(rendered.takeFirst().first().value<PdfRenderResult>().image,
                  doc->renderPage(page, request.scale));
    }
}
