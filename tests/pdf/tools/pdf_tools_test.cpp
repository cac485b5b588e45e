#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"
#include "support/file_size_limit.h"
#include "support/test_paths.h"

#include "pdf/pdf_document.h"
#include "pdf/tools/pdf_tools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pdftools;

namespace {

QString pageText(const QString& path, int page) {
    return PdfDocument::open(path)->pageText(page)->text();
}

// qpdf's structural check of a written file; an encrypted file needs its password.
bool qpdfAccepts(const QString& path, const QString& password = {}) {
    QStringList args{"--check"};
    if (!password.isEmpty())
        args << "--password=" + password;
    args << path;
    QProcess qpdf;
    qpdf.start("qpdf", args);
    qpdf.waitForFinished(120000);
    // 0: fine; 3: warnings only (files made by other tools often have some).
    return qpdf.exitStatus() == QProcess::NormalExit &&
           (qpdf.exitCode() == 0 || qpdf.exitCode() == 3);
}

class PdfToolsTest : public testing::Test {
protected:
    QTemporaryDir dir;

    // Pages that say what they are ("A1", "A2", ...), an outline and a link from the last page
    // to the first.
    QString lettered(const QString& letter, int pages) {
        QList<pdf_fixture::Page> list;
        for (int i = 1; i <= pages; ++i)
            list.append(pdf_fixture::textPage({QStringLiteral("%1%2").arg(letter).arg(i)}));
        list.last().links.append({QRectF(72, 690, 100, 20), {}, 1, 700});
        QList<pdf_fixture::OutlineItem> outline{
            {letter + " start", 1, {{letter + " end", pages, {}}}}};
        return pdf_fixture::write(dir.filePath(letter + ".pdf"), list, outline);
    }
    QString out(const QString& name) const { return dir.filePath(name); }
    // The first `bytes` of a real document, as a download or a copy that stopped part way.
    QString cut(const QString& corpusFile, qint64 bytes) {
        QFile whole(test_paths::corpus(corpusFile));
        EXPECT_TRUE(whole.open(QIODevice::ReadOnly));
        const QString path =
            out(QStringLiteral("cut-%1-%2").arg(bytes).arg(QFileInfo(corpusFile).fileName()));
        EXPECT_TRUE(file_helpers::write(path, whole.read(bytes)));
        return path;
    }
    // Nothing but the named files in the folder: no output, no temporary left behind.
    void expectOnly(const QStringList& names) const {
        QStringList expected = names;
        expected.sort();
        EXPECT_EQ(file_helpers::entries(dir.path()), expected);
    }
};

// What `qpdf --show-encryption` says of a file opened with `password`.
QString encryptionReport(const QString& path, const QString& password) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--show-encryption", "--password=" + password, path});
    qpdf.waitForFinished(60000);
    return QString::fromUtf8(qpdf.readAllStandardOutput());
}

// A file made to show what each compression level does: two pages whose content streams are
// stored plainly, the same incompressible data stored twice, and a photo-like image drawn far
// above 150 dpi.
QByteArray compressibleFile() {
    QByteArray noise(40000, '\0');
    quint32 seed = 12345;
    for (char& byte : noise) {
        seed = seed * 1103515245 + 12345;
        byte = char(seed >> 24);
    }
    QByteArray pixels(500 * 500, '\0');
    for (char& byte : pixels) {
        seed = seed * 1103515245 + 12345;
        byte = char(seed >> 24);
    }
    QByteArray content;
    for (int i = 0; i < 400; ++i)
        content +=
            "BT /F1 10 Tf 20 " + QByteArray::number(20 + i % 70 * 10) + " Td (Page text) Tj ET\n";
    content += "q 100 0 0 100 50 50 cm /Im1 Do Q\n";
    const QList<QByteArray> objects = {
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 800]/Contents 5 0 R/Resources 9 0 R>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 800]/Contents 6 0 R/Resources 9 0 R>>",
        "<</Length " + QByteArray::number(content.size()) + ">>stream\n" + content + "\nendstream",
        "<</Length " + QByteArray::number(content.size()) + ">>stream\n" + content + "\nendstream",
        "<</Length " + QByteArray::number(noise.size()) + ">>stream\n" + noise + "\nendstream",
        "<</Length " + QByteArray::number(noise.size()) + ">>stream\n" + noise + "\nendstream",
        "<</Font<</F1 10 0 R>>/XObject<</Im1 11 0 R/N1 7 0 R/N2 8 0 R>>>>",
        "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
        "<</Type/XObject/Subtype/Image/Width 500/Height 500/ColorSpace/DeviceGray"
        "/BitsPerComponent 8/Length " +
            QByteArray::number(pixels.size()) + ">>stream\n" + pixels + "\nendstream",
    };
    return pdf_fixture::fromObjects(objects);
}

QStringList firstLines(const QString& path) {
    const auto doc = PdfDocument::open(path);
    QStringList lines;
    for (int page = 1; page <= doc->pageCount(); ++page)
        lines.append(doc->pageText(page)->text().section('\n', 0, 0));
    return lines;
}

} // namespace

TEST_F(PdfToolsTest, MergeKeepsOrderOutlinesAndLinks) {
    const QString a = lettered("A", 3);
    const QString b = lettered("B", 2);
    std::vector<std::pair<int, int>> reports;
    merge({a, b}, {out("merged.pdf")},
          {[&](int done, int total) {
               reports.push_back({done, total});
           },
           {}});

    EXPECT_EQ(firstLines(out("merged.pdf")), (QStringList{"A1", "A2", "A3", "B1", "B2"}));
    EXPECT_EQ(reports.back(), std::make_pair(5, 5));
    EXPECT_TRUE(qpdfAccepts(out("merged.pdf")));

    const auto merged = PdfDocument::open(out("merged.pdf"));
    const QList<PdfOutlineNode> outline = merged->outline();
    ASSERT_EQ(outline.size(), 2);
    EXPECT_EQ(outline[0].title, "A");
    EXPECT_EQ(outline[1].title, "B");
    ASSERT_TRUE(outline[1].destination);
    EXPECT_EQ(outline[1].destination->pageNumber, 4);
    ASSERT_EQ(outline[1].children.size(), 1);
    EXPECT_EQ(outline[1].children[0].title, "B start");
    ASSERT_EQ(outline[1].children[0].children.size(), 1);
    ASSERT_TRUE(outline[1].children[0].children[0].destination);
    EXPECT_EQ(outline[1].children[0].children[0].destination->pageNumber, 5);

    // Each file's last page links to that file's first page, now at its new place.
    const QList<PdfLink> aLinks = merged->links(3);
    ASSERT_EQ(aLinks.size(), 1);
    ASSERT_TRUE(aLinks[0].destination);
    EXPECT_EQ(aLinks[0].destination->pageNumber, 1);
    const QList<PdfLink> bLinks = merged->links(5);
    ASSERT_EQ(bLinks.size(), 1);
    ASSERT_TRUE(bLinks[0].destination);
    EXPECT_EQ(bLinks[0].destination->pageNumber, 4);
    expectOnly({"A.pdf", "B.pdf", "merged.pdf"});
}

TEST_F(PdfToolsTest, MergesRealDocuments) {
    const QString hyperref = test_paths::corpus("real/hyperref.pdf");
    const QString ctex = test_paths::corpus("real/ctex.pdf");
    merge({hyperref, ctex}, {out("both.pdf")});
    const auto merged = PdfDocument::open(out("both.pdf"));
    const int first = PdfDocument::open(hyperref)->pageCount();
    const int second = PdfDocument::open(ctex)->pageCount();
    EXPECT_EQ(merged->pageCount(), first + second);
    EXPECT_EQ(merged->pageText(first + 1)->text(), pageText(ctex, 1));
    EXPECT_EQ(merged->outline().size(), 2);
    EXPECT_FALSE(merged->outline()[0].children.isEmpty());
    EXPECT_TRUE(qpdfAccepts(out("both.pdf")));
}

// A merge input that cannot be read whole stops the merge before anything is written: a merge
// that leaves a document out is no success. Files that needed repair but lost nothing still merge.
TEST_F(PdfToolsTest, AMergeInputThatCannotBeReadWholeIsRefused) {
    const QString whole = lettered("A", 2);
    const struct {
        QString input;
        bool refused;
    } cases[] = {
        {cut("real/hyperref.pdf", 300 * 1000), true},      // the page tree is past the cut
        {cut("real/hyperref.pdf", 2 * 1000 * 1000), true}, // pages whose content is past the cut
        {cut("real/ctex.pdf", 600 * 1000), true},
        {test_paths::corpus("broken/poppler-395-0-fuzzed.pdf"), true}, // repaired, no pages
        {test_paths::corpus("broken/helloworld-bad.pdf"), false},      // repaired, all there
    };
    QStringList files = file_helpers::entries(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        try {
            merge({whole, c.input}, {out("merged.pdf"), true});
            EXPECT_FALSE(c.refused);
            ASSERT_TRUE(QFile::remove(out("merged.pdf")));
        } catch (const PdfError& e) {
            EXPECT_TRUE(c.refused) << e.message().toStdString();
            EXPECT_EQ(e.kind(), PdfError::Kind::damaged);
            EXPECT_TRUE(e.message().contains(c.input)) << e.message().toStdString();
        }
        EXPECT_EQ(file_helpers::entries(dir.path()), files);
    }
}

TEST_F(PdfToolsTest, ExtractAndEditPages) {
    const QString a = lettered("A", 6);
    extract(a, "1,3,5-6", {out("picked.pdf")});
    EXPECT_EQ(firstLines(out("picked.pdf")), (QStringList{"A1", "A3", "A5", "A6"}));

    const QStringList parts = extractEach(a, "1-2,5", dir.path(), "part", false);
    EXPECT_EQ(parts, (QStringList{out("part_1-2.pdf"), out("part_5.pdf")}));
    EXPECT_EQ(firstLines(out("part_1-2.pdf")), (QStringList{"A1", "A2"}));
    EXPECT_EQ(firstLines(out("part_5.pdf")), (QStringList{"A5"}));

    editPages(a, rotationEdits(6, "2", 90), {out("rotated.pdf")});
    const auto rotated = PdfDocument::open(out("rotated.pdf"));
    EXPECT_EQ(rotated->page(1).rotation, 0);
    EXPECT_EQ(rotated->page(2).rotation, 90);
    EXPECT_EQ(rotated->pageCount(), 6);

    editPages(a, deletionEdits(6, "2-5"), {out("deleted.pdf")});
    EXPECT_EQ(firstLines(out("deleted.pdf")), (QStringList{"A1", "A6"}));

    editPages(a, orderEdits(6, "6,1-5"), {out("moved.pdf")});
    EXPECT_EQ(firstLines(out("moved.pdf")), (QStringList{"A6", "A1", "A2", "A3", "A4", "A5"}));
    EXPECT_TRUE(qpdfAccepts(out("moved.pdf")));
}

TEST(PdfToolsEdits, RefuseSelectionsThatMakeNoDocument) {
    struct Case {
        std::function<void()> run;
        const char* message;
    };
    const Case cases[] = {
        {[] { deletionEdits(3, "1-3"); }, "不能删除所有页面"},
        {[] { orderEdits(3, "1,2"); }, "新顺序必须包含每一页，且每页只出现一次"},
        {[] { orderEdits(3, "1,2,2"); }, "新顺序必须包含每一页，且每页只出现一次"},
        {[] { rotationEdits(3, "4", 90); }, "页码超出范围: 4（共 3 页）"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.message;
        } catch (const PdfError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(PdfToolsTest, CompressKeepsPagesAndReportsSizes) {
    const QString source = test_paths::corpus("real/hyperref.pdf");
    for (CompressLevel level :
         {CompressLevel::light, CompressLevel::standard, CompressLevel::strong}) {
        const QString target = out(QStringLiteral("small-%1.pdf").arg(int(level)));
        const CompressResult result = compress(source, level, {target});
        EXPECT_EQ(result.sizeBefore, QFileInfo(source).size());
        EXPECT_EQ(result.sizeAfter, QFileInfo(target).size());
        EXPECT_EQ(PdfDocument::open(target)->pageCount(), PdfDocument::open(source)->pageCount());
        EXPECT_EQ(pageText(target, 10), pageText(source, 10));
        EXPECT_TRUE(qpdfAccepts(target));
        // The file came with object streams; written out plainly it would be twice as large.
        EXPECT_LE(result.sizeAfter, result.sizeBefore);
    }
}

// Each level does more than the one before, and what it does shows in the file: the plain
// content deflated, the repeated data stored once, the image made smaller.
TEST_F(PdfToolsTest, CompressionLevelsEachDoMore) {
    const QString source = out("plain.pdf");
    file_helpers::write(source, compressibleFile());
    const QByteArray noiseSample = compressibleFile().mid(
        compressibleFile().indexOf("<</Length 40000>>stream\n") + 24 + 1000, 64);
    qint64 previous = QFileInfo(source).size();
    for (CompressLevel level :
         {CompressLevel::light, CompressLevel::standard, CompressLevel::strong}) {
        SCOPED_TRACE(int(level));
        const QString target = out(QStringLiteral("level-%1.pdf").arg(int(level)));
        const CompressResult result = compress(source, level, {target});
        EXPECT_FALSE(result.alreadyCompact);
        EXPECT_LT(result.sizeAfter, previous);
        previous = result.sizeAfter;
        EXPECT_TRUE(qpdfAccepts(target));
        EXPECT_EQ(firstLines(target), firstLines(source));
        EXPECT_EQ(file_helpers::read(target).count(noiseSample),
                  level == CompressLevel::light ? 2 : 1);
    }
}

// A file nothing smaller can be made of is written as it was, and the caller is told.
TEST_F(PdfToolsTest, CompressNeverWritesALargerFile) {
    const QString source = test_paths::corpus("real/ctex.pdf");
    for (CompressLevel level :
         {CompressLevel::light, CompressLevel::standard, CompressLevel::strong}) {
        SCOPED_TRACE(int(level));
        const QString target = out(QStringLiteral("ctex-%1.pdf").arg(int(level)));
        const CompressResult result = compress(source, level, {target});
        EXPECT_LE(result.sizeAfter, result.sizeBefore);
        EXPECT_EQ(QFileInfo(target).size(), result.sizeAfter);
        if (result.alreadyCompact) {
            EXPECT_EQ(file_helpers::read(target), file_helpers::read(source));
        }
    }
}

// A restriction with no owner password given holds for whoever has only the open password:
// the owner password is then one nobody knows.
TEST_F(PdfToolsTest, RestrictionsHoldUnderTheOpenPassword) {
    const QString a = lettered("A", 2);
    struct Case {
        const char* name;
        QString owner;
        Permissions permissions;
        bool madeUp;
        const char* supplied; // what qpdf says the open password is
        const char* print;
    };
    const Case cases[] = {
        {"no print, no owner", {}, {false, true, true, true}, true, "user", "not allowed"},
        {"no copy, no owner", {}, {true, false, true, true}, true, "user", "allowed"},
        {"no print, owner", "boss", {false, true, true, true}, false, "user", "not allowed"},
        {"all allowed", {}, {}, false, "owner", "allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ownerPasswordMadeUp(c.owner, c.permissions), c.madeUp);
        const QString target = out(QString::fromUtf8(c.name) + ".pdf");
        encrypt(a, "open", c.owner, c.permissions, {target});
        const QString report = encryptionReport(target, "open");
        EXPECT_TRUE(
            report.contains(QStringLiteral("Supplied password is %1 password").arg(c.supplied)))
            << qPrintable(report);
        EXPECT_TRUE(report.contains(QStringLiteral("print high resolution: %1\n").arg(c.print)))
            << qPrintable(report);
        EXPECT_TRUE(report.contains(QStringLiteral("extract for any purpose: %1\n")
                                        .arg(c.permissions.copy ? "allowed" : "not allowed")))
            << qPrintable(report);
    }
}

// Links that name their destination land on the same page of the merged file, moved by the
// pages in front of it.
TEST_F(PdfToolsTest, MergedLinksToNamedDestinationsLandOnTheirPages) {
    const QString a = lettered("A", 3);
    const QString source = test_paths::corpus("real/hyperref.pdf");
    merge({a, source}, {out("merged.pdf")});
    const auto original = PdfDocument::open(source);
    const auto merged = PdfDocument::open(out("merged.pdf"));
    int checked = 0;
    for (int page = 1; page <= original->pageCount(); ++page) {
        const QList<PdfLink> before = original->links(page);
        const QList<PdfLink> after = merged->links(page + 3);
        ASSERT_EQ(after.size(), before.size()) << page;
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (!before[i].destination)
                continue;
            ASSERT_TRUE(after[i].destination) << page;
            EXPECT_EQ(after[i].destination->pageNumber, before[i].destination->pageNumber + 3)
                << page;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100); // the manual's links go through named destinations
}

// Every way a file can name a destination: a name in the old /Dests dictionary, a string in the
// name tree (from a GoTo action and from an outline item), a name only the tree holds (its keys
// are strings) and a tree entry that is a dictionary holding the destination. A name that names
// nothing leaves its link without a destination. The documents left to the caller are the
// caller's to free: the result is complete before they go.
TEST_F(PdfToolsTest, MergeResolvesEveryKindOfNamedDestination) {
    const QString named = out("named.pdf");
    ASSERT_TRUE(file_helpers::write(
        named, pdf_fixture::fromObjects({
                   "<</Type/Catalog/Pages 2 0 R/Dests 6 0 R/Names<</Dests 7 0 R>>"
                   "/Outlines 8 0 R>>",
                   "<</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count 3>>",
                   "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]"
                   "/Annots[10 0 R 11 0 R 12 0 R 13 0 R]>>",
                   "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>",
                   "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>",
                   "<</second[4 0 R/Fit]>>",
                   "<</Names[(third)[5 0 R/XYZ 0 100 0](viaTree)<</D[4 0 R/Fit]>>]>>",
                   "<</Type/Outlines/First 9 0 R/Last 9 0 R/Count 1>>",
                   "<</Title(To third)/Parent 8 0 R/Dest(third)>>",
                   "<</Type/Annot/Subtype/Link/Rect[0 0 20 20]/Dest/second>>",
                   "<</Type/Annot/Subtype/Link/Rect[30 0 50 20]/A<</S/GoTo/D(third)>>>>",
                   "<</Type/Annot/Subtype/Link/Rect[60 0 80 20]/Dest/viaTree>>",
                   "<</Type/Annot/Subtype/Link/Rect[90 0 110 20]/Dest/nowhere>>",
               })));
    const QString a = lettered("A", 2);
    Leftovers leftovers;
    merge({a, named}, {out("merged.pdf")}, {}, &leftovers);

    const auto merged = PdfDocument::open(out("merged.pdf"));
    ASSERT_EQ(merged->pageCount(), 5);
    const struct {
        double left;
        int page; // in the merged file; 0: none
    } expected[] = {{0, 4}, {30, 5}, {60, 4}, {90, 0}};
    const QList<PdfLink> links = merged->links(3);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.left);
        const auto link = std::find_if(links.begin(), links.end(), [&](const PdfLink& l) {
            return qAbs(l.rect.left() - e.left) < 0.5;
        });
        if (e.page == 0) {
            EXPECT_TRUE(link == links.end() || !link->destination);
            continue;
        }
        ASSERT_NE(link, links.end());
        ASSERT_TRUE(link->destination);
        EXPECT_EQ(link->destination->pageNumber, e.page);
    }
    const QList<PdfOutlineNode> outline = merged->outline();
    ASSERT_EQ(outline.size(), 2);
    ASSERT_EQ(outline[1].children.size(), 1);
    ASSERT_TRUE(outline[1].children[0].destination);
    EXPECT_EQ(outline[1].children[0].destination->pageNumber, 5);
    EXPECT_TRUE(qpdfAccepts(out("merged.pdf")));
}

// A file that opens without a password but keeps its permissions under an owner password.
TEST_F(PdfToolsTest, CompressKeepsAnEncryptedFileEncrypted) {
    const QString a = lettered("A", 2);
    encrypt(a, {}, "owner", {false, false, false, false}, {out("locked.pdf")});
    compress(out("locked.pdf"), CompressLevel::standard, {out("small.pdf")});
    EXPECT_EQ(firstLines(out("small.pdf")), (QStringList{"A1", "A2"}));
    EXPECT_TRUE(file_helpers::read(out("small.pdf")).contains("/Encrypt"));
    EXPECT_TRUE(qpdfAccepts(out("small.pdf")));
    // A file that needs a password to open is refused, not written unencrypted.
    encrypt(a, "pw", {}, {}, {out("closed.pdf")});
    EXPECT_THROW(compress(out("closed.pdf"), CompressLevel::light, {out("x.pdf")}), PdfError);
}

TEST_F(PdfToolsTest, EncryptAndDecrypt) {
    const QString a = lettered("A", 2);
    encrypt(a, "open sesame", "owner", {}, {out("locked.pdf")});
    EXPECT_TRUE(qpdfAccepts(out("locked.pdf"), "open sesame"));
    try {
        PdfDocument::open(out("locked.pdf"));
        ADD_FAILURE() << "an encrypted file opened without its password";
    } catch (const PdfError& e) {
        EXPECT_EQ(e.kind(), PdfError::Kind::passwordProtected);
    }
    try {
        decrypt(out("locked.pdf"), "wrong", {out("open.pdf")});
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const PdfError& e) {
        EXPECT_TRUE(e.message().startsWith("密码错误")) << qPrintable(e.message());
    }
    expectOnly({"A.pdf", "locked.pdf"});

    decrypt(out("locked.pdf"), "open sesame", {out("open.pdf")});
    EXPECT_EQ(firstLines(out("open.pdf")), (QStringList{"A1", "A2"}));
    EXPECT_TRUE(qpdfAccepts(out("open.pdf")));
}

TEST_F(PdfToolsTest, WatermarkIsRealTextOnEveryPage) {
    const QString a = lettered("A", 3);
    Watermark mark;
    mark.text = QStringLiteral("机密 Lekto");
    for (WatermarkPosition position : {WatermarkPosition::center, WatermarkPosition::bottomRight}) {
        mark.position = position;
        const QString target = out(QStringLiteral("marked-%1.pdf").arg(int(position)));
        watermark(a, mark, {target});
        for (int page = 1; page <= 3; ++page) {
            const QString text = pageText(target, page);
            EXPECT_TRUE(text.contains("Lekto")) << qPrintable(text);
            EXPECT_TRUE(text.contains(QStringLiteral("机密"))) << qPrintable(text);
            EXPECT_TRUE(text.contains(QStringLiteral("A%1").arg(page)));
        }
        EXPECT_TRUE(qpdfAccepts(target));
    }
    // The mark lies inside the page where it was put: ink in the centre for a centred mark.
    const QImage image = PdfDocument::open(out("marked-0.pdf"))->renderPage(1, 0.5);
    int ink = 0;
    for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x)
        ink += image.pixel(x, image.height() / 2) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 0);

    mark.text = QString(10000, 'x');
    EXPECT_THROW(watermark(a, mark, {out("long.pdf")}), PdfError);
    mark.text = "  ";
    EXPECT_THROW(watermark(a, mark, {out("blank.pdf")}), PdfError);
}

TEST_F(PdfToolsTest, ConvertsToOtherFormats) {
    const QString a = lettered("A", 2);
    convert(a, ConvertFormat::docx, {out("a.docx")});
    QProcess unzip;
    unzip.start("unzip", {"-p", out("a.docx"), "word/document.xml"});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QByteArray xml = unzip.readAllStandardOutput();
    EXPECT_TRUE(xml.contains("A1")) << xml.left(400).constData();
    EXPECT_TRUE(xml.contains("A2"));

    convert(a, ConvertFormat::odt, {out("a.odt")});
    EXPECT_GT(QFileInfo(out("a.odt")).size(), 0);

    convert(a, ConvertFormat::text, {out("a.txt")});
    EXPECT_EQ(file_helpers::read(out("a.txt")), QByteArray("A1\n\fA2\n\f"));

    const QStringList images = convert(a, ConvertFormat::png, {out("page.png")}, 72);
    EXPECT_EQ(images, (QStringList{out("page-1.png"), out("page-2.png")}));
    EXPECT_EQ(QImage(out("page-1.png")).size(), QSize(612, 792));
    const QStringList jpegs = convert(a, ConvertFormat::jpeg, {out("page.jpg")}, 36);
    EXPECT_EQ(QImage(jpegs.last()).size(), QSize(306, 396));
}

// Outputs are never half-written, never replace a file unasked, never overwrite an input, and a
// failure or a cancel leaves nothing behind.
TEST_F(PdfToolsTest, FailuresLeaveNothingBehind) {
    const QString a = lettered("A", 4);
    const QString b = lettered("B", 4);
    const QByteArray bBefore = file_helpers::read(b);

    EXPECT_THROW(merge({a, b}, {b}), PdfError);              // output is an input
    EXPECT_THROW(merge({a, a}, {b}), PdfError);              // exists, not to be replaced
    EXPECT_THROW(extract(a, "9", {out("x.pdf")}), PdfError); // selects nothing it has
    file_helpers::write(out("empty.pdf"), {});
    EXPECT_THROW(merge({a, out("empty.pdf")}, {out("x.pdf")}), PdfError); // 0-byte input
    file_helpers::write(out("text.pdf"), "just text");
    EXPECT_THROW(compress(out("text.pdf"), CompressLevel::light, {out("x.pdf")}), PdfError);
    EXPECT_THROW(extract(a, "1", {dir.filePath("missing/x.pdf")}), PdfError);
    EXPECT_EQ(file_helpers::read(b), bBefore);

    // Cancelled half-way through.
    int seen = 0;
    EXPECT_THROW(
        merge({a, b}, {out("x.pdf")}, {[&](int, int) { ++seen; }, [&] { return seen >= 3; }}),
        PdfToolCancelled);
    EXPECT_THROW(watermark(a, {"w"}, {out("x.pdf")}, {{}, [] { return true; }}), PdfToolCancelled);

    // A full disk, as a file size limit: the write fails and its temporary file goes.
    {
        const FileSizeLimit full(600);
        ASSERT_TRUE(full.active());
        EXPECT_THROW(merge({a, b}, {out("x.pdf")}), PdfError);
    }

    expectOnly({"A.pdf", "B.pdf", "empty.pdf", "text.pdf"});

    // Asked to replace, it does, in one step.
    merge({a, a}, {b, true});
    EXPECT_EQ(PdfDocument::open(b)->pageCount(), 8);
}

TEST_F(PdfToolsTest, CommandLine) {
    const QString tool = QStringLiteral(LEKTO_BINARY_DIR "/tools/lekto-pdf");
    const QString a = lettered("A", 3);
    const QString truncated = cut("real/hyperref.pdf", 300 * 1000);
    struct Case {
        QStringList args;
        QByteArray input;
        int exitCode;
        QString output; // a file that must exist afterwards
        int pages;
    };
    const QList<Case> cases = {
        {{"merge", out("m.pdf"), a, a}, {}, 0, out("m.pdf"), 6},
        {{"extract", a, "2-", out("e.pdf")}, {}, 0, out("e.pdf"), 2},
        {{"rotate", a, "1", "90", out("r.pdf")}, {}, 0, out("r.pdf"), 3},
        {{"delete", a, "1", out("d.pdf")}, {}, 0, out("d.pdf"), 2},
        {{"move", a, "3,2,1", out("v.pdf")}, {}, 0, out("v.pdf"), 3},
        {{"compress", a, out("c.pdf"), "--level", "strong"}, {}, 0, out("c.pdf"), 3},
        {{"encrypt", a, out("k.pdf")}, "pw\n\n", 0, out("k.pdf"), 0},
        {{"decrypt", out("k.pdf"), out("u.pdf")}, "pw\n", 0, out("u.pdf"), 3},
        {{"watermark", a, out("w.pdf"), "DRAFT", "--position", "top-left"}, {}, 0, out("w.pdf"), 3},
        {{"convert", a, out("t.txt")}, {}, 0, out("t.txt"), 0},
        {{"merge", out("m.pdf"), a, a}, {}, 1, {}, 0},                   // exists
        {{"merge", out("bad.pdf"), truncated, a}, {}, 1, {}, 0},         // an input is cut
        {{"extract", a, "7", out("bad.pdf")}, {}, 1, {}, 0},             // out of range
        {{"decrypt", out("k.pdf"), out("bad.pdf")}, "nope\n", 1, {}, 0}, // wrong password
        {{"rotate", a, "1", "45", out("bad.pdf")}, {}, 1, {}, 0},
        {{"watermark", a, out("bad.pdf"), "x", "--position", "middle"}, {}, 1, {}, 0},
    };
    for (const Case& c : cases) {
        QProcess process;
        process.start(tool, c.args);
        process.write(c.input);
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(120000));
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), c.exitCode)
            << qPrintable(c.args.join(' ')) << err.constData();
        if (c.exitCode != 0) { // one line that says why
            EXPECT_EQ(err.count("lekto-pdf: "), 1) << err.constData();
        }
        if (!c.output.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(c.output)) << qPrintable(c.output);
        }
        if (c.pages > 0) {
            EXPECT_EQ(PdfDocument::open(c.output)->pageCount(), c.pages)
                << qPrintable(c.args.join(' '));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(out("bad.pdf")));
    QProcess help;
    help.start(tool, {"--help"});
    ASSERT_TRUE(help.waitForFinished(30000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("watermark"));
}

// lekto-pdf speaks the language of the program's settings, English when there are none, says a
// thing once, and never names the temporary files it writes through.
TEST_F(PdfToolsTest, CommandLineSpeaksOneLanguage) {
    const QString tool = QStringLiteral(LEKTO_BINARY_DIR "/tools/lekto-pdf");
    const QString a = lettered("A", 3);
    QTemporaryDir english, chinese;
    ASSERT_TRUE(QDir(chinese.path()).mkpath("Lekto"));
    file_helpers::write(chinese.filePath("Lekto/Lekto.ini"), "[settings]\nlanguage=zh\n");
    struct Case {
        const char* name;
        QStringList args;
        bool smallDisk; // writes may not pass a few hundred bytes
        const char* english;
        const char* chinese;
    };
    const QList<Case> cases = {
        {"angle",
         {"rotate", a, "1", "45", out("x.pdf")},
         false,
         "The angle must be a multiple of 90",
         "角度必须是 90 的倍数"},
        {"opacity",
         {"watermark", a, out("x.pdf"), "W", "--opacity", "2"},
         false,
         "The watermark opacity must be above 0 and at most 1",
         "水印不透明度必须大于 0 且不超过 1"},
        {"colour",
         {"watermark", a, out("x.pdf"), "W", "--color", "red"},
         false,
         "Unknown colour: red (write it as #RRGGBB",
         "无法识别颜色：red（请写成 #RRGGBB"},
        {"page", {"extract", a, "9", out("x.pdf")}, false, "3", "页码超出范围: 9（共 3 页）"},
        {"full disk",
         {"compress", a, out("x.pdf"), "--level", "light"},
         true,
         "Cannot write the output file: The file is too large",
         "无法写入输出文件：文件过大"},
    };
    for (const Case& c : cases) {
        for (const bool inChinese : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inChinese ? " zh" : " en"));
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", inChinese ? chinese.path() : english.path());
            process.setProcessEnvironment(env);
            if (c.smallDisk) {
                process.setChildProcessModifier([] {
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit small{600, 600};
                    setrlimit(RLIMIT_FSIZE, &small);
                });
            }
            process.start(tool, c.args);
            ASSERT_TRUE(process.waitForFinished(60000));
            const QString err = QString::fromUtf8(process.readAllStandardError());
            EXPECT_NE(process.exitCode(), 0);
            EXPECT_EQ(err.count("lekto-pdf: "), 1) << qPrintable(err);
            EXPECT_TRUE(err.contains(QString::fromUtf8(inChinese ? c.chinese : c.english)))
                << qPrintable(err);
            EXPECT_FALSE(err.contains(".part")) << qPrintable(err);
            // One language: no Han characters in the English.
            if (!inChinese) {
                EXPECT_FALSE(err.contains(QRegularExpression("\\p{Han}"))) << qPrintable(err);
            }
        }
    }
    expectOnly({"A.pdf"});

    // Reverse ranges and the last page, as qpdf reads them.
    QProcess reverse;
    reverse.start(tool, {"extract", a, "z-1", out("r.pdf")});
    ASSERT_TRUE(reverse.waitForFinished(60000));
    EXPECT_EQ(reverse.exitCode(), 0) << reverse.readAllStandardError().constData();
    EXPECT_EQ(firstLines(out("r.pdf")), (QStringList{"A3", "A2", "A1"}));
}
