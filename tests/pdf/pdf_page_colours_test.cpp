/*
 * Draws a synthetic magazine page and real documents through the render service in several colour
 * schemes, then checks the pixels that come back. The drawing helper starts a service for one page
 * and waits for its result, and the statistics helper sorts that image's pixels by the page's
 * glyph boxes. Page positions are in points, so each test multiplies them by its render scale
 * before it reads a pixel. The last two tests keep one service alive while its colours change, to
 * see what its cache holds afterwards.
 */
#include "support/test_paths.h"

#include "pdf/detail/page_colour_map.h"
#include "pdf/pdf_render_service.h"

#include <QColor>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const PdfPageColours kNight = PdfPageColours::night();
const PdfPageColours kSepia = PdfPageColours::sepia();

// A page as a magazine prints it: a red heading, black text, a black bar, and a photo (a noisy
// colour gradient) at kPhoto, all in points from the page's top-left.
const QRect kPhoto(300, 360, 220, 160);
const QRect kBar(72, 600, 200, 30);
const QColor kHeadingRed(200, 30, 30);

// Twice as many pixels as kPhoto has points, 440 x 320, so a page rendered at scale 2 shows about
// one photo pixel per image pixel. Red grows to the right and green downwards, while blue jumps
// between 40 and 232: at x = 1, y = 0 it is 7 * 2 + 40 = 54.
QImage photo() {
    QImage image(kPhoto.size() * 2, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 255) / image.width(), (y * 255) / image.height(),
                                ((x * 7 + y * 13) % 97) * 2 + 40));
    return image;
}

QString writeMagazinePage(const QString& path) {
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, and without margins the origin is the
    // sheet's corner. The tests rely on both when they find kPhoto and kBar by multiplying with
    // the scale.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF());
    QPainter p(&writer);
    QFont heading(QStringLiteral("DejaVu Sans"));
    heading.setPixelSize(40);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(kHeadingRed);
    p.drawText(72, 110, QStringLiteral("Night Heading"));
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(14);
    p.setFont(body);
    p.setPen(Qt::black);
    // Baselines run from 160 to 160 + 18 * 11 = 358, just above the photo's top at 360.
    for (int i = 0; i < 12; ++i)
        p.drawText(72, 160 + 18 * i,
                   QStringLiteral("The quick brown fox jumps over the lazy dog."));
    p.fillRect(kBar, Qt::black);
    p.drawImage(kPhoto, photo());
    // Ending the painter completes the PDF, which has to be whole before the caller opens the
    // returned path.
    p.end();
    return path;
}

// The page drawn by a render service in `colours`, at `scale` pixels per point.
QImage render(const std::shared_ptr<PdfDocument>& doc, int page, double scale,
              const PdfPageColours& colours) {
    PdfRenderService::Options options;
    options.pageColours = colours;
    PdfRenderService service(doc, options);
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    PdfRenderRequest request;
    request.pageNumber = page;
    request.scale = scale;
    service.request(request);
    // Gives up after 200 rounds of 50 ms, about ten seconds. A wait ends early when the signal
    // arrives, and a timeout yields a null image.
    for (int i = 0; i < 200 && spy.isEmpty(); ++i)
        spy.wait(50);
    if (spy.isEmpty())
        return {};
    const auto result = spy.first().first().value<PdfRenderResult>();
    // The request above names no colours, so this shows that the service put its own into the
    // request it reports back.
    EXPECT_EQ(result.request.colours, colours);
    return result.image;
}

double lightness(QRgb c) {
    return QColor(c).lightnessF();
}

// The pixels of `image` inside and outside the glyph boxes of the page's text.
struct GlyphStatistics {
    double meanOutside = 0;
    double brightestInside = 0; // the 95th percentile of lightness inside the boxes
    double darkestInside = 1;   // the 5th percentile
};

// Paints the boxes, scaled to pixels, into a mask first, so a pixel covered by overlapping boxes
// still counts once. The scale must be the one the image was rendered at, or the boxes miss their
// glyphs.
GlyphStatistics glyphStatistics(const QImage& image, const PdfPageText& text, double scale) {
    QImage inside(image.size(), QImage::Format_Grayscale8);
    inside.fill(0);
    QPainter mark(&inside);
    for (const QRectF& box : text.charBoxes())
        mark.fillRect(QRectF(box.topLeft() * scale, box.size() * scale), Qt::white);
    mark.end();
    QList<double> in;
    double outSum = 0;
    int outCount = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double l = lightness(image.pixel(x, y));
            if (qGray(inside.pixel(x, y)) > 0) {
                in.append(l);
            } else {
                outSum += l;
                ++outCount;
            }
        }
    }
    std::sort(in.begin(), in.end());
    GlyphStatistics s;
    s.meanOutside = outCount ? outSum / outCount : 0;
    if (!in.isEmpty()) {
        // Percentiles keep a few stray pixels from deciding the result: of 1000 sorted values,
        // those at index 950 and 50 are taken. With no pixel inside a box the defaults 0 and 1
        // stay, which fail the tests' thresholds.
        s.brightestInside = in[int(in.size() * 0.95)];
        s.darkestInside = in[int(in.size() * 0.05)];
    }
    return s;
}

class PdfPageColoursTest : public testing::Test {
protected:
    void SetUp() override {
        magazine = PdfDocument::open(writeMagazinePage(dir.filePath("magazine.pdf")));
    }
    // Declared before the document, so the document is released before the directory and its file
    // are removed.
    QTemporaryDir dir;
    std::shared_ptr<PdfDocument> magazine;
};

} // namespace

struct TextPageCase {
    const char* name;
    const char* file;
    int page;
};

class PdfNightTextPageTest : public testing::TestWithParam<TextPageCase> {};

// A page of running text turns into light glyphs on a dark sheet; as printed it is the reverse.
TEST_P(PdfNightTextPageTest, GlyphsAreLightOnADarkSheet) {
    const TextPageCase& c = GetParam();
    auto doc = PdfDocument::open(test_paths::corpus(QStringLiteral("real/") + c.file));
    const double scale = 2.0;
    const auto text = doc->pageText(c.page);
    ASSERT_GT(text->charBoxes().size(), 150);

    // The printed page is measured first, to prove that the boxes separate dark glyphs from a
    // light sheet before the night figures are judged.
    const GlyphStatistics printed =
        glyphStatistics(render(doc, c.page, scale, PdfPageColours::original()), *text, scale);
    EXPECT_GT(printed.meanOutside, 0.9);
    EXPECT_LT(printed.darkestInside, 0.3);

    const GlyphStatistics night = glyphStatistics(render(doc, c.page, scale, kNight), *text, scale);
    EXPECT_LT(night.meanOutside, 0.2);
    EXPECT_GT(night.brightestInside, 0.6);
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(PdfPageColours, PdfNightTextPageTest,
                         testing::Values(TextPageCase{"source2e", "source2e.pdf", 20},
                                         TextPageCase{"pgfmanual", "pgfmanual.pdf", 30},
                                         TextPageCase{"cnbook", "cnbook.pdf", 12}),
                         [](const auto& test) { return std::string(test.param.name); });

// The photo keeps its pixels; with a dimming it moves that far towards the paper, no more.
TEST_F(PdfPageColoursTest, PhotosKeepTheirColours) {
    const double scale = 2.0;
    const QImage printed = render(magazine, 1, scale, PdfPageColours::original());
    struct Case {
        const char* name;
        PdfPageColours colours;
    };
    for (const Case& c :
         {Case{"night", kNight}, Case{"sepia", kSepia},
          Case{"night dimmed", PdfPageColours::mapped(kNight.paper, kNight.ink, 0.2f)}}) {
        SCOPED_TRACE(c.name);
        const QImage shown = render(magazine, 1, scale, c.colours);
        ASSERT_EQ(shown.size(), printed.size());
        // Three pixels are left out on each side, because the photo's edge may blend with the page
        // around it. At scale 2 this leaves 434 x 314 pixels starting at (603, 723).
        const QRect inner(kPhoto.topLeft() * scale + QPoint(3, 3),
                          kPhoto.size() * scale - QSize(6, 6));
        int worst = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QRgb a = printed.pixel(x, y), b = shown.pixel(x, y);
                const float d = c.colours.imageDim;
                const QRgb p = c.colours.paper;
                // A linear mix towards the paper: with a dimming of 0.2, a channel of 200 over a
                // paper channel of 20 becomes 200 * 0.8 + 20 * 0.2 = 164. A dimming of 0 expects
                // the printed value.
                auto expect = [&](int from, int paper) {
                    return int(std::lround(from * (1 - d) + paper * d));
                };
                worst = std::max({worst, std::abs(qRed(b) - expect(qRed(a), qRed(p))),
                                  std::abs(qGreen(b) - expect(qGreen(a), qGreen(p))),
                                  std::abs(qBlue(b) - expect(qBlue(a), qBlue(p)))});
            }
        }
        // The worst channel of all pixels may be off by 3 of 255, which leaves room for rounding.
        EXPECT_LE(worst, 3);
        // Around the photo, the page is recoloured.
        EXPECT_EQ(shown.pixel(inner.left(), inner.bottom() + 20), c.colours.paper);
    }
}

// The red heading stays red on a dark sheet, and light enough to read there.
TEST_F(PdfPageColoursTest, ColouredHeadingsKeepTheirHue) {
    const double scale = 2.0;
    const auto text = magazine->pageText(1);
    ASSERT_FALSE(text->lines().isEmpty());
    const QRectF heading = text->lines().first().bounds;
    for (const PdfPageColours& colours : {kNight, kSepia}) {
        SCOPED_TRACE(QColor(colours.paper).name().toStdString());
        const QImage shown = render(magazine, 1, scale, colours);
        // The most saturated pixel of the heading: the middle of a stroke.
        QColor best;
        for (int y = int(heading.top() * scale); y < int(heading.bottom() * scale); ++y)
            for (int x = int(heading.left() * scale); x < int(heading.right() * scale); ++x) {
                const QColor c(shown.pixel(x, y));
                // Pixels at a glyph's edge are mixed with the paper and would blur the hue, hence
                // the search for the strongest colour.
                if (!best.isValid() || c.hsvSaturationF() > best.hsvSaturationF())
                    best = c;
            }
        ASSERT_TRUE(best.isValid());
        const int hue = best.hsvHue();
        // Hue is a circle, so red lies at both ends of 0 to 359. A grey has hue -1 and would pass
        // here; the saturation check below rules it out.
        EXPECT_TRUE(hue <= 20 || hue >= 340) << "hue " << hue;
        EXPECT_GT(best.hsvSaturationF(), 0.4);
        const double contrast = std::abs(best.lightnessF() - QColor(colours.paper).lightnessF());
        EXPECT_GT(contrast, 0.2);
    }
}

// Chosen colours land exactly: the sheet on the paper colour, a black bar on the ink colour.
TEST_F(PdfPageColoursTest, CustomColoursLandExactly) {
    const double scale = 1.5;
    // The alpha byte is 0xFF because whole QRgb values are compared, and qRgb() gives opaque ones.
    for (const auto& [paper, ink] : {std::pair<QRgb, QRgb>{0xFF123456, 0xFFFEDCBA},
                                     {0xFF000000, 0xFFFFFFFF},
                                     {0xFFF3E9D2, 0xFF3E2F1F}}) {
        SCOPED_TRACE(QColor(paper).name().toStdString());
        const QImage shown = render(magazine, 1, scale, PdfPageColours::mapped(paper, ink));
        EXPECT_EQ(shown.pixel(5, 5), paper);
        EXPECT_EQ(shown.pixel(shown.width() - 5, shown.height() - 5), paper);
        // The bar's centre is (171, 614) in points, which at 1.5 rounds to pixel (257, 921), well
        // inside the bar and away from its blended edges.
        const QPoint bar = (QPointF(kBar.center()) * scale).toPoint();
        EXPECT_EQ(shown.pixel(bar), ink);
        // The map is also asked directly, which tells an error in its arithmetic from one in the
        // drawing.
        const auto mapped = pdf_detail::PageColourMap(PdfPageColours::mapped(paper, ink));
        const auto white = mapped.map(1, 1, 1), black = mapped.map(0, 0, 0);
        EXPECT_EQ(qRgb(white[0], white[1], white[2]), paper);
        EXPECT_EQ(qRgb(black[0], black[1], black[2]), ink);
    }
}

// The cache keeps the images of the current colours only, and answers in them.
TEST_F(PdfPageColoursTest, ChangingTheColoursDropsTheOldImages) {
    PdfRenderService service(magazine);
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    QSignalSpy changed(&service, &PdfRenderService::pageColoursChanged);
    PdfRenderRequest request;
    request.pageNumber = 1;
    service.request(request);
    ASSERT_TRUE(spy.wait(10000));
    ASSERT_FALSE(service.cachedImage(request).isNull());
    // Kept to show below that this corner really changed colour, so that finding the night paper
    // there means something.
    const QRgb printedCorner = service.cachedImage(request).pixel(2, 2);

    service.setPageColours(kNight);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(service.cachedImage(request).isNull());
    EXPECT_EQ(service.cacheBytes(), 0);
    service.request(request);
    ASSERT_TRUE(spy.wait(10000));
    // The spy still holds the first result, so the new one is the last.
    const auto result = spy.last().first().value<PdfRenderResult>();
    EXPECT_FALSE(result.fromCache);
    EXPECT_EQ(result.image.pixel(2, 2), kNight.paper);
    EXPECT_NE(printedCorner, kNight.paper);
    EXPECT_EQ(service.cachedImage(request).pixel(2, 2), kNight.paper);

    service.setPageColours(kNight); // the same again: nothing to redraw
    EXPECT_EQ(changed.size(), 1);
    // Setting equal colours must keep the cache as well as stay silent.
    EXPECT_FALSE(service.cachedImage(request).isNull());
}

// A result still drawn in the old colours reaches its caller but is not kept.
TEST_F(PdfPageColoursTest, ResultsInOldColoursAreNotCached) {
    PdfRenderService service(magazine);
    QSignalSpy spy(&service, &PdfRenderService::rendered);
    PdfRenderRequest request;
    request.pageNumber = 1;
    service.request(request);
    // No event loop runs between the request and this call, so the wait below still sees the
    // result arrive. It carries the colours in force when it was requested.
    service.setPageColours(kSepia);
    ASSERT_TRUE(spy.wait(10000));
    const auto result = spy.first().first().value<PdfRenderResult>();
    EXPECT_EQ(result.request.colours, PdfPageColours::original());
    EXPECT_TRUE(service.cachedImage(request).isNull());
}
