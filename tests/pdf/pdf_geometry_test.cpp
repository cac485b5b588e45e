/*
 * Checks how PdfPageGeometry converts between page space, where y grows upwards, page units, which
 * start at the displayed page's upper-left corner, and view coordinates inside a rectangle on
 * screen. Each test writes a one-page PDF, opens it and compares converted points with values
 * worked out by hand. Turned and cropped pages are covered, and conversions are also run there and
 * back.
 */
#include "pdf/pdf_fixture.h"

#include "pdf/pdf_document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void expectNear(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-3);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-3);
}

std::shared_ptr<PdfDocument> openPage(const QTemporaryDir& dir, const pdf_fixture::Page& page) {
    return PdfDocument::open(pdf_fixture::write(dir.filePath("g.pdf"), {page}));
}

} // namespace

TEST(PdfGeometryTest, UnrotatedPageMapsPageSpaceWithTheYFlip) {
    QTemporaryDir dir;
    pdf_fixture::Page page;
    page.size = {600, 800};
    // The geometry is copied, because the document returned by openPage() is a temporary that is
    // gone at the end of this statement.
    const PdfPageGeometry g = openPage(dir, page)->page(1);
    EXPECT_EQ(g.size, QSizeF(600, 800));
    EXPECT_EQ(g.rotation, 0);
    // A page rectangle 300 high on screen: s = 300 / 800; (x, y) -> (x s, (H - y) s).
    const QRectF pageRect(10, 20, 225, 300);
    // The scale is 0.375, so x 100 to 200 becomes 47.5 to 85, and y 700 to 650 becomes 57.5 to
    // 76.25. In page space the top is the larger number.
    const double s = 300.0 / 800.0;
    const PageSpaceRect space{100, 700, 200, 650};
    const QRectF view = g.spaceToView(space, pageRect);
    EXPECT_NEAR(view.left(), 10 + 100 * s, 1e-6);
    EXPECT_NEAR(view.top(), 20 + (800 - 700) * s, 1e-6);
    EXPECT_NEAR(view.right(), 10 + 200 * s, 1e-6);
    EXPECT_NEAR(view.bottom(), 20 + (800 - 650) * s, 1e-6);
    const PageSpaceRect back = g.viewToSpace(view, pageRect);
    EXPECT_NEAR(back.left, 100, 1e-6);
    EXPECT_NEAR(back.top, 700, 1e-6);
    EXPECT_NEAR(back.right, 200, 1e-6);
    EXPECT_NEAR(back.bottom, 650, 1e-6);
}

TEST(PdfGeometryTest, CropBoxMovesTheOriginOfPageUnits) {
    QTemporaryDir dir;
    pdf_fixture::Page page;
    page.cropBox = QRectF(QPointF(50, 100), QPointF(550, 700));
    const PdfPageGeometry g = openPage(dir, page)->page(1);
    EXPECT_EQ(g.size, QSizeF(500, 600));
    // The crop box's upper-left corner, not the media box's, is the origin: y 700 maps to 0 and y
    // 100 to 600.
    expectNear(g.toPageUnits(QPointF(50, 700)), QPointF(0, 0));
    expectNear(g.toPageUnits(QPointF(550, 100)), QPointF(500, 600));
}

struct RotationCase {
    int rotate;
    QSizeF size;
    // Where the unrotated page's bottom-left corner (0, 0) and top-left corner (0, 800) are seen.
    QPointF bottomLeft;
    QPointF topLeft;
};

class PdfGeometryRotationTest : public testing::TestWithParam<RotationCase> {};

TEST_P(PdfGeometryRotationTest, RotatedPagesConvertBothWays) {
    const RotationCase& c = GetParam();
    QTemporaryDir dir;
    pdf_fixture::Page page;
    page.size = {600, 800};
    page.rotate = c.rotate;
    const PdfPageGeometry g = openPage(dir, page)->page(1);
    EXPECT_EQ(g.rotation, c.rotate);
    EXPECT_EQ(g.size, c.size);
    expectNear(g.toPageUnits(QPointF(0, 0)), c.bottomLeft);
    expectNear(g.toPageUnits(QPointF(0, 800)), c.topLeft);

    const QPointF space(123, 456);
    expectNear(g.toPageSpace(g.toPageUnits(space)), space);
    // The rectangle is twice the page size and does not start at 0, so leaving out either the
    // scale or the offset shows up.
    const QRectF pageRect(5, 7, c.size.width() * 2, c.size.height() * 2);
    const QPointF units(40, 30);
    expectNear(g.unitsToView(units, pageRect), QPointF(5 + 80, 7 + 60));
    expectNear(g.viewToUnits(g.unitsToView(units, pageRect), pageRect), units);
}

// Turns are clockwise. At 90 degrees the bottom-left corner moves to the upper left, (0, 0), and
// the top-left corner to the upper right, (800, 0), while width and height swap.
INSTANTIATE_TEST_SUITE_P(PdfRotations, PdfGeometryRotationTest,
                         testing::Values(RotationCase{0, {600, 800}, {0, 800}, {0, 0}},
                                         RotationCase{90, {800, 600}, {0, 0}, {800, 0}},
                                         RotationCase{180, {600, 800}, {600, 0}, {600, 800}},
                                         RotationCase{270, {800, 600}, {800, 600}, {0, 600}}),
                         [](const auto& test) {
                             return "rotate" + std::to_string(test.param.rotate);
                         });
