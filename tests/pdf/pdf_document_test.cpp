/*
 * Opens PDFs through PdfDocument and checks sizes, rendering, text, outlines, links, passwords and
 * the kind of error a bad file gives. The inputs are files written into a temporary folder with
 * known coordinates, data files found through test_paths, and a folder of malformed PDFs that may
 * be absent. A typical test writes a file, opens it and compares the answers with numbers worked
 * out from the fixture. Tests that need qpdf or the corpus skip themselves without it.
 */
#include "pdf/pdf_fixture.h"
#include "support/test_paths.h"

#include "pdf/pdf_document.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>

#include <sys/stat.h>

namespace {

QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// Share of pixels that are not white.
double inkShare(const QImage& image) {
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
    // A null image has no pixels, so this becomes 0.0 / 0, which is NaN. NaN fails both EXPECT_GT
    // and EXPECT_LT, so a render that returned nothing cannot pass as a page with ink.
    return double(ink) / (image.width() * image.height());
}

// GoogleTest builds a new fixture object for each test, so fixed names such as three.pdf do not
// clash between tests. The folder is deleted with the object.
class PdfDocumentTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Gives pages that can be told apart by size. A second call rewrites the same three.pdf, so
    // tests that open the file twice call this once and keep the path.
    QString threePages() {
        pdf_fixture::Page second;
        second.size = {300, 400};
        second.texts = {{20, 300, 12, "Second page"}};
        pdf_fixture::Page third = pdf_fixture::textPage({"Third page"});
        third.rotate = 90;
        return pdf_fixture::write(dir.filePath("three.pdf"),
                                  {pdf_fixture::textPage({"First page"}), second, third});
    }
};

} // namespace

TEST_F(PdfDocumentTest, OpensAndReadsEveryPageSize) {
    const auto doc = PdfDocument::open(threePages());
    EXPECT_EQ(doc->pageCount(), 3);
    EXPECT_EQ(doc->pageSizes(), (QList<QSizeF>{{612, 792}, {300, 400}, {792, 612}}));
    EXPECT_EQ(doc->page(2).pageNumber, 2);
    EXPECT_EQ(doc->page(3).rotation, 90);
    EXPECT_FALSE(doc->isPageBroken(1));
}

TEST_F(PdfDocumentTest, PagesReadOneByOneAgreeWithAllPagesReadAtOnce) {
    const QString path = threePages();
    const auto lazy = PdfDocument::open(path);
    const PdfPageGeometry& third = lazy->page(3); // before anything read the page tree
    EXPECT_EQ(third.size, QSizeF(792, 612));
    const auto eager = PdfDocument::open(path);
    const QList<QSizeF> sizes = eager->pageSizes();
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(lazy->page(page).size, sizes[page - 1]);
        EXPECT_EQ(lazy->page(page).spaceToUnits, eager->page(page).spaceToUnits);
    }
    // The reference taken first must still be the page's own entry after other pages were read, so
    // storage that moves its elements when it grows would fail here.
    EXPECT_EQ(&lazy->page(3), &third); // read once, kept
}

TEST_F(PdfDocumentTest, PageNumbersOutsideTheDocumentThrow) {
    const auto doc = PdfDocument::open(threePages());
    for (int page : {0, 4, -1}) {
        try {
            doc->page(page);
            ADD_FAILURE() << page;
        } catch (const PdfError& e) {
            EXPECT_EQ(e.kind(), PdfError::Kind::pageOutOfRange);
        }
        EXPECT_THROW(doc->pageText(page), PdfError);
        EXPECT_THROW(doc->renderPage(page, 1), PdfError);
        EXPECT_THROW(doc->links(page), PdfError);
    }
}

TEST_F(PdfDocumentTest, FilesThatCannotBeOpenedSayWhy) {
    const QString fifo = dir.filePath("pipe.pdf");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.pdf");
    // This makes a symbolic link, so the path itself ends in .pdf but leads to a character device.
    // The check for a regular file has to look at the target.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    // Has a PDF header and a trailer, but a catalog without /Pages, so there is no page tree to
    // read. That separates damaged from notPdf, where the header is missing too.
    QByteArray damaged =
        "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n";
    const struct {
        QString path;
        PdfError::Kind kind;
    } cases[] = {
        {dir.filePath("missing.pdf"), PdfError::Kind::missingFile},
        {dir.path(), PdfError::Kind::missingFile},
        {writeBytes(dir, "empty.pdf", {}), PdfError::Kind::notPdf},
        {writeBytes(dir, "notes.pdf", "just some text\n"), PdfError::Kind::notPdf},
        {writeBytes(dir, "damaged.pdf", damaged), PdfError::Kind::damaged},
        // Only regular files are opened: these would block or never end.
        {fifo, PdfError::Kind::missingFile},
        {zero, PdfError::Kind::missingFile},
    };
    for (const auto& c : cases) {
        try {
            PdfDocument::open(c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const PdfError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.path.toStdString() << ": " << e.what();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST_F(PdfDocumentTest, PasswordProtectedFileOpensOnlyWithItsPassword) {
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    const QString plain = threePages();
    const QString locked = dir.filePath("locked.pdf");
    // qpdf takes the user password, the owner password and the key length in this order. execute()
    // waits for it to finish, so locked.pdf is complete before the first open.
    ASSERT_EQ(QProcess::execute(qpdf, {"--encrypt", "secret", "owner", "256", "--", plain, locked}),
              0);
    const struct {
        QString password;
        std::optional<PdfError::Kind> refused;
    } cases[] = {
        {QString(), PdfError::Kind::passwordProtected},
        {QStringLiteral("wrong"), PdfError::Kind::wrongPassword},
        {QStringLiteral("secret"), std::nullopt},
        {QStringLiteral("owner"), std::nullopt}, // the owner's password opens it too
    };
    for (const auto& c : cases) {
        try {
            const auto doc = PdfDocument::open(locked, c.password);
            EXPECT_FALSE(c.refused) << c.password.toStdString();
            EXPECT_EQ(doc->pageCount(), 3);
            // Readers on other threads open copies of their own: they need the password too.
            const QImage expected = PdfDocument::open(plain)->renderPage(2, 1.0);
            // Neither render runs on the thread that opened the document: one is on this task's
            // thread, the other on a task it starts. The captured references stay valid because
            // other.get() waits for the outer task, which waits for the inner one.
            auto other = std::async(std::launch::async, [&] {
                auto first =
                    std::async(std::launch::async, [&] { return doc->renderPage(2, 1.0); });
                const QImage second = doc->renderPage(2, 1.0);
                return std::make_pair(first.get(), second);
            });
            const auto [first, second] = other.get();
            EXPECT_EQ(first, expected);
            EXPECT_EQ(second, expected);
        } catch (const PdfError& e) {
            // This has to be an ASSERT: it leaves the test when a correct password was refused,
            // where the next line would dereference an empty optional.
            ASSERT_TRUE(c.refused) << c.password.toStdString() << ": " << e.what();
            EXPECT_EQ(e.kind(), *c.refused) << c.password.toStdString();
        }
    }
}

// Files that MuPDF's own tools repair and show: a first line without "%PDF-x.y", and a page
// tree that claims 1 410 065 407 pages for its one page.
TEST_F(PdfDocumentTest, FilesMuPdfRepairsOpenAndALyingPageCountCostsNothing) {
    for (const QString name : {"no-version-header.pdf", "lying-page-count.pdf"}) {
        const QString path = test_paths::data("pdf/" + name);
        std::shared_ptr<PdfDocument> doc;
        try {
            doc = PdfDocument::open(path);
        } catch (const PdfError& e) {
            ADD_FAILURE() << name.toStdString() << ": " << e.what();
            continue;
        }
        EXPECT_EQ(doc->pageCount(), 1) << name.toStdString();
        EXPECT_EQ(doc->pageSizes(), QList<QSizeF>{QSizeF(200, 200)}) << name.toStdString();
        EXPECT_GT(inkShare(doc->renderPage(1, 1.0)), 0.0) << name.toStdString();
        EXPECT_TRUE(doc->pageText(1)->text().contains("Hello")) << name.toStdString();
    }
}

TEST_F(PdfDocumentTest, RendersAtScaleAndDevicePixelRatio) {
    const auto doc = PdfDocument::open(threePages());
    // Scale and pixel ratio multiply: 300 x 400 units * 0.5 * 2.0 gives 300 x 400 pixels.
    const QImage whole = doc->renderPage(2, 0.5, 2.0);
    EXPECT_EQ(whole.size(), QSize(300, 400));
    EXPECT_EQ(whole.devicePixelRatio(), 2.0);
    EXPECT_EQ(whole.format(), QImage::Format_RGB32);
    EXPECT_GT(inkShare(whole), 0.0);
    EXPECT_LT(inkShare(whole), 0.2);

    // A tile is exactly that part of the whole image.
    const QRect tile(20, 60, 150, 100);
    const QImage part = doc->renderPage(2, 0.5, 2.0, tile);
    EXPECT_EQ(part.size(), tile.size());
    EXPECT_EQ(part, whole.copy(tile));

    // A rotated page is rendered upright, with its displayed size.
    EXPECT_EQ(doc->renderPage(3, 1.0).size(), QSize(792, 612));
}

// The grey page is the colour page in grey, whatever its width (grey lines are padded to four
// bytes, which the engine must step over) and its turn.
TEST_F(PdfDocumentTest, RendersInGreyAsInColour) {
    const auto doc = PdfDocument::open(threePages());
    // Page 2 is 300 units wide, so scale 1.0 gives lines of 300 bytes, which need no padding,
    // while 0.51 gives about 153, which do.
    const struct {
        int page;
        double scale;
    } cases[] = {{2, 1.0}, {2, 301.0 / 300}, {2, 0.51}, {3, 0.7}, {1, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " at " << c.scale);
        const QImage colour = doc->renderPage(c.page, c.scale);
        const QImage gray = doc->renderPageGray(c.page, c.scale);
        // Format and size must hold before the loop, which reads one byte per grey pixel and uses
        // the same x and y in the colour image.
        ASSERT_EQ(gray.format(), QImage::Format_Grayscale8);
        ASSERT_EQ(gray.size(), colour.size());
        int worst = 0;
        qint64 ink = 0;
        for (int y = 0; y < gray.height(); ++y) {
            const uchar* line = gray.constScanLine(y);
            for (int x = 0; x < gray.width(); ++x) {
                worst = std::max(worst, std::abs(int(line[x]) - qGray(colour.pixel(x, y))));
                ink += line[x] < 128;
            }
        }
        // Up to 8 of 255 levels is accepted, since qGray() need not weigh and round colours as the
        // engine does. The count of dark pixels keeps two blank pages from passing as equal.
        EXPECT_LE(worst, 8);
        EXPECT_GT(ink, 0);
    }
}

TEST_F(PdfDocumentTest, CoverIsTwoHundredWideAndTruncatedHigh) {
    pdf_fixture::Page page = pdf_fixture::textPage({"Cover"});
    // With this height the cover's fraction is above one half, so rounding would give 334 where
    // cutting gives 333.
    page.size = {600, 1001};
    const auto doc = PdfDocument::open(pdf_fixture::write(dir.filePath("c.pdf"), {page}));
    // 200 * 1001 / 600 = 333.67
    EXPECT_EQ(doc->renderCover().size(), QSize(200, 333));
    EXPECT_EQ(doc->renderCover(120).size(), QSize(120, 200));
}

TEST_F(PdfDocumentTest, OutlineKeepsTreeTitlesAndDestinations) {
    const QString path = pdf_fixture::write(
        dir.filePath("o.pdf"),
        {pdf_fixture::textPage({"a"}), pdf_fixture::textPage({"b"}), pdf_fixture::textPage({"c"})},
        {{"Intro", 1, {}}, {"Body", 2, {{"Detail", 3, {}}, {"No target", 0, {}}}}});
    const QList<PdfOutlineNode> outline = PdfDocument::open(path)->outline();
    ASSERT_EQ(outline.size(), 2);
    EXPECT_EQ(outline[0].title, "Intro");
    ASSERT_TRUE(outline[0].destination);
    EXPECT_EQ(outline[0].destination->pageNumber, 1);
    ASSERT_EQ(outline[1].children.size(), 2);
    EXPECT_EQ(outline[1].children[0].title, "Detail");
    EXPECT_EQ(outline[1].children[0].destination->pageNumber, 3);
    // The fixture writes page 0 as an item without /Dest, which must come back without a
    // destination.
    EXPECT_FALSE(outline[1].children[1].destination);
}

TEST_F(PdfDocumentTest, LinksHaveRectsInPageUnitsAndUrlOrDestination) {
    pdf_fixture::Page first = pdf_fixture::textPage({"links"});
    // The rectangles hold page space values, where y grows upwards, so topLeft() is the lower
    // corner. Page units count down from the top: on a page 792 high, y 690 to 710 becomes 82 to
    // 102, with 710 as the top edge.
    first.links = {{QRectF(QPointF(72, 690), QPointF(200, 710)), "https://example.com/a", 0, 0},
                   {QRectF(QPointF(72, 600), QPointF(200, 620)), "", 2, 500}};
    const QString path =
        pdf_fixture::write(dir.filePath("l.pdf"), {first, pdf_fixture::textPage({"target"})});
    const QList<PdfLink> links = PdfDocument::open(path)->links(1);
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].url, "https://example.com/a");
    EXPECT_FALSE(links[0].destination);
    EXPECT_NEAR(links[0].rect.left(), 72, 0.01);
    EXPECT_NEAR(links[0].rect.top(), 792 - 710, 0.01);
    EXPECT_NEAR(links[0].rect.bottom(), 792 - 690, 0.01);
    ASSERT_TRUE(links[1].destination);
    EXPECT_TRUE(links[1].url.isEmpty());
    EXPECT_EQ(links[1].destination->pageNumber, 2);
    EXPECT_NEAR(links[1].destination->point.y(), 792 - 500, 0.01);
}

TEST_F(PdfDocumentTest, ConcurrentCallersGetTheSameResultsAsOneCaller) {
    const auto doc = PdfDocument::open(threePages());
    const QImage expected = doc->renderPage(1, 1.0);
    const QString expectedText = doc->pageText(3)->text();
    // The tasks use doc and the expected values by reference. Those are declared earlier, and a
    // future from std::async waits for its task when destroyed, so no task outlives them.
    std::vector<std::future<bool>> runs;
    for (int t = 0; t < 4; ++t)
        runs.push_back(std::async(std::launch::async, [&] {
            // A mismatch is returned as false instead of asserted, which leaves the reporting to
            // the test's own thread.
            for (int i = 0; i < 5; ++i)
                if (doc->renderPage(1, 1.0) != expected || doc->links(2).size() != 0 ||
                    doc->pageText(3)->text() != expectedText)
                    return false;
            return true;
        }));
    for (auto& run : runs)
        EXPECT_TRUE(run.get());
}

class PdfBrokenFileTest : public testing::TestWithParam<QString> {};

// Malformed files either open or throw PdfError; whatever opens can be read page by page
// without crashing or hanging.
TEST_P(PdfBrokenFileTest, NeverCrashes) {
    const QString path = test_paths::corpus("broken/" + GetParam());
    if (!QFile::exists(path))
        GTEST_SKIP() << "corpus not found";
    std::shared_ptr<PdfDocument> doc;
    try {
        doc = PdfDocument::open(path);
    } catch (const PdfError& e) {
        EXPECT_NE(e.kind(), PdfError::Kind::other) << e.what();
        return;
    }
    // This call is outside the try blocks, so an error thrown by the outline fails the test.
    doc->outline();
    for (int page = 1; page <= doc->pageCount(); ++page) {
        // The try is inside the loop so that a damaged page does not stop the pages after it.
        // Within one page, an error from renderPage() skips the text and the links.
        try {
            doc->renderPage(page, 0.5);
            doc->pageText(page);
            doc->links(page);
        } catch (const PdfError& e) {
            EXPECT_EQ(e.kind(), PdfError::Kind::damaged) << e.what();
        }
    }
}

// Without the corpus the generator below yields no names, and GoogleTest reports a parameterized
// test without values as a failure unless it is allowed here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PdfBrokenFileTest);
INSTANTIATE_TEST_SUITE_P(
    PdfCorpus, PdfBrokenFileTest, testing::ValuesIn([] {
        QStringList names = QDir(test_paths::corpus("broken")).entryList({"*.pdf"}, QDir::Files);
        return std::vector<QString>(names.begin(), names.end());
    }()),
    [](const auto& test) {
        // GoogleTest wants unique names of letters, digits and underscores. The file filter
        // guarantees the four characters of ".pdf" that chop() removes, and the loop replaces the
        // rest, so bad-xref.pdf becomes bad_xref. Files named a-b.pdf and a_b.pdf would collide.
        QString name = test.param;
        name.chop(4);
        for (QChar& c : name)
            if (!c.isLetterOrNumber())
                c = '_';
        return name.toStdString();
    });
