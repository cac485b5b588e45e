#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"

#include "pdf/pdf_document.h"
#include "pdf/tools/pdf_tools.h"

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
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

} // namespace
