#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"

#include "pdf/pdf_document.h"
#include "pdf/tools/pdf_tools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace pdftools;

namespace {

// Pages of a letter size with "Page 1", "Page 2", ... on them.
QString ownResources(const QString& path) {
    return pdf_fixture::write(
        path, {pdf_fixture::textPage({"Page 1"}), pdf_fixture::textPage({"Page 2"})});
}

// Two pages that inherit one Resources dictionary from their page tree and draw one shared
// content stream, as some producers write them.
QString sharedResources(const QString& path) {
    const QByteArray content = "BT /F1 12 Tf 72 700 Td (Shared page) Tj ET";
    const QByteArray file = pdf_fixture::fromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792]"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>",
        "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "\nendstream",
    });
    return file_helpers::write(path, file) ? path : QString();
}

struct DocumentCase {
    const char* name;
    std::function<QString(const QString& path)> write;
    const char* pageText; // on every page before any mark
};

void PrintTo(const DocumentCase& c, std::ostream* os) {
    *os << c.name;
}

class WatermarkAgainTest : public testing::TestWithParam<DocumentCase> {};

// A file watermarked twice shows both marks: the second is added beside the first and does not
// take its place.
TEST_P(WatermarkAgainTest, KeepsTheFirstMark) {
    QTemporaryDir dir;
    const QString input = GetParam().write(dir.filePath("in.pdf"));
    ASSERT_FALSE(input.isEmpty());
    Watermark mark;
    mark.angle = 0;
    mark.fontSize = 24;
    mark.text = "FIRSTMARK";
    mark.position = WatermarkPosition::topLeft;
    watermark(input, mark, {dir.filePath("once.pdf")});
    mark.text = "SECONDMARK";
    mark.position = WatermarkPosition::bottomRight;
    watermark(dir.filePath("once.pdf"), mark, {dir.filePath("twice.pdf")});

    const auto doc = PdfDocument::open(dir.filePath("twice.pdf"));
    ASSERT_EQ(doc->pageCount(), 2);
    for (int page = 1; page <= doc->pageCount(); ++page) {
        const QString text = doc->pageText(page)->text();
        EXPECT_TRUE(text.contains("FIRSTMARK")) << page << ": " << qPrintable(text);
        EXPECT_TRUE(text.contains("SECONDMARK")) << page << ": " << qPrintable(text);
        EXPECT_TRUE(text.contains(GetParam().pageText)) << page << ": " << qPrintable(text);
        EXPECT_EQ(text.count("MARK"), 2) << page << ": " << qPrintable(text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, WatermarkAgainTest,
    testing::Values(DocumentCase{"own_resources", ownResources, "Page"},
                    DocumentCase{"shared_resources", sharedResources, "Shared page"}),
    [](const testing::TestParamInfo<DocumentCase>& test) { return std::string(test.param.name); });

struct MarkTextCase {
    const char* name;
    const char* text;
    double angle;
};

void PrintTo(const MarkTextCase& c, std::ostream* os) {
    *os << c.name;
}

// Poppler's reading of page `page` in the order the content shows the text, without white space
// (it breaks a diagonal line at every glyph): a second, independent extractor beside MuPDF's.
QString popplerText(const QString& path, int page) {
    QProcess process;
    process.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-raw",
                                "-enc", "UTF-8", path, "-"});
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).remove(QRegularExpression("\\s"));
}

class WatermarkTextTest : public testing::TestWithParam<MarkTextCase> {};

// Every character of a mark reads back as itself, not only as what it looks like: digits and
// characters that share a glyph with another (水 and the radical ⽔) included.
TEST_P(WatermarkTextTest, ReadsBackAsItself) {
    QTemporaryDir dir;
    const QString input = ownResources(dir.filePath("in.pdf"));
    Watermark mark;
    mark.text = QString::fromUtf8(GetParam().text);
    mark.angle = GetParam().angle;
    mark.fontSize = 36;
    const QString marked = dir.filePath("marked.pdf");
    watermark(input, mark, {marked});

    const auto doc = PdfDocument::open(marked);
    for (int page = 1; page <= doc->pageCount(); ++page) {
        SCOPED_TRACE(page);
        const QString mupdf = doc->pageText(page)->text();
        EXPECT_TRUE(mupdf.contains(mark.text)) << mupdf.toStdString();
        EXPECT_FALSE(mupdf.contains(QChar::ReplacementCharacter)) << mupdf.toStdString();
        const QString poppler = popplerText(marked, page);
        EXPECT_TRUE(poppler.contains(QString(mark.text).remove(' '))) << poppler.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, WatermarkTextTest,
                         testing::Values(MarkTextCase{"latin", "Confidential Draft", 0},
                                         MarkTextCase{"digits", "0123456789", 0},
                                         MarkTextCase{"repeated_digits", "2026-12-19 77", 0},
                                         MarkTextCase{"chinese", "水印 机密文件 永久保存", 0},
                                         MarkTextCase{"radical_lookalikes", "水火木金土日月", 0},
                                         MarkTextCase{"mixed", "LEKTO-WM-77 水印", 0},
                                         MarkTextCase{"mixed_diagonal", "第3版 Draft 水", 45},
                                         MarkTextCase{"punctuation", "（内部）资料，v1.2！", 0}),
                         [](const testing::TestParamInfo<MarkTextCase>& test) {
                             return std::string(test.param.name);
                         });

} // namespace
