/*
 * Draws strokes on a white image of 100 by 100 pixels and checks what each tool paints, by
 * sampling single pixels or counting painted ones. The painter has no scale set, so one pixel is
 * one page unit and probes use the same coordinates as stroke points. Most shapes go through one
 * table that pairs a function building the stroke with its probes. Text size and images have tests
 * of their own, as glyph pixels depend on the font and images need a file on disk.
 */
#include "domain/models/stroke.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kInk = 0xFF102030;
constexpr QRgb kFill = 0xFF40C040;
// Any colour but the background.
constexpr QRgb kPainted = 0;

struct Probe {
    QPoint at;
    // kPainted is fully transparent, while the image starts opaque and stays so, which means it
    // cannot be mistaken for a real expected colour.
    QRgb expected; // kPainted: anything but white
};

struct DrawingCase {
    const char* name;
    // Called inside the test, so no stroke is built while the static table is being set up.
    std::function<StrokePtr()> stroke;
    QList<Probe> probes;
};

Paint ink(float width) {
    return Paint{kInk, PaintingStyle::stroke, width};
}

// a and b are the start and end of the drag. Their order matters for some shapes, so it is passed
// on unchanged. The fill has a colour of its own, so a probe can tell the inside from the outline.
StrokePtr shape(ShapeType type, QPointF a, QPointF b, bool filled = false) {
    std::optional<Paint> fill;
    if (filled)
        fill = Paint{kFill, PaintingStyle::fill, 0};
    return std::make_shared<Stroke>(QList<QPointF>{a, b}, 1, ink(2),
                                    std::make_shared<Shape>(type, fill));
}

QImage render(const Stroke& stroke) {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(kWhite);
    QPainter canvas(&image);
    stroke.draw(canvas);
    return image;
}

const DrawingCase kDrawingCases[] = {
    {"PenPolylineWithRoundCaps",
     [] {
         // Half the width is 3, so the round cap of the first point reaches x = 7: it touches (8,
         // 50) but not (5, 50).
         return std::make_shared<Stroke>(QList<QPointF>{{10, 50}, {50, 50}, {50, 90}}, 1, ink(6),
                                         std::make_shared<Pen>());
     },
     // The paint says butt caps, as every stroke read back does; pens still end round, 3 units
     // beyond their end points.
     {{{30, 50}, kInk},
      {{50, 70}, kInk},
      {{30, 40}, kWhite},
      {{8, 50}, kPainted},
      {{5, 50}, kWhite},
      {{70, 70}, kWhite}}},
    {"SharpTurnHasNoMitreSpike",
     [] {
         // Half the angle at the turn has a sine of 0.447, so a mitre would run 3 / 0.447 = 6.7
         // units past y = 90, while a round join stops after 3.
         return std::make_shared<Stroke>(QList<QPointF>{{10, 10}, {50, 90}, {90, 10}}, 1, ink(6),
                                         std::make_shared<MTool>());
     },
     // A mitred join would reach y = 96.7 below the turn; a round one ends at y = 93.
     {{{50, 91}, kInk}, {{50, 95}, kWhite}}},
    {"PenWithOnePointDrawsNothing",
     [] {
         // A lone round cap of this width would leave a dot of radius 5, and the probe sits at its
         // centre.
         return std::make_shared<Stroke>(QList<QPointF>{{50, 50}}, 1, ink(10),
                                         std::make_shared<Pen>());
     },
     {{{50, 50}, kWhite}}},
    {"MarkerDrawsLikeAPen",
     [] {
         return std::make_shared<Stroke>(QList<QPointF>{{10, 20}, {90, 20}}, 1, ink(8),
                                         std::make_shared<MTool>());
     },
     {{{50, 20}, kInk}, {{50, 30}, kWhite}}},
    {"LineFromAToB",
     [] {
         return shape(ShapeType::line, {10, 10}, {90, 90});
     },
     {{{50, 50}, kInk}, {{50, 20}, kWhite}}},
    {"RectangleFilledThenOutlined",
     [] {
         // Dragged from the bottom right to the top left, so the corners come in reverse; the
         // rectangle must still span x 20 to 80 and y 30 to 70.
         return shape(ShapeType::rectangle, {80, 70}, {20, 30}, true);
     },
     {{{50, 50}, kFill}, {{20, 50}, kInk}, {{50, 70}, kInk}, {{10, 50}, kWhite}}},
    {"RectangleWithoutFillIsHollow",
     [] {
         return shape(ShapeType::rectangle, {20, 30}, {80, 70});
     },
     {{{50, 50}, kWhite}, {{80, 50}, kInk}}},
    {"CircleInscribedInTheDrag",
     [] {
         // The circle has radius 40 around (50, 50). (15, 15) is inside the drag but 49.5 units
         // from the centre, so it stays white.
         return shape(ShapeType::circle, {10, 10}, {90, 90}, true);
     },
     {{{50, 50}, kFill}, {{50, 10}, kInk}, {{15, 15}, kWhite}}},
    {"ArrowHeadsAreOpenLines",
     [] {
         // At x = 80 each head line is 5.8 units off the shaft, so (80, 47) lies in the gap
         // between them and would be painted if the head were filled.
         return shape(ShapeType::arrow, {10, 50}, {90, 50});
     },
     // Heads run 20 units back from B at 30 degrees: to (72.7, 40) and (72.7, 60).
     {{{60, 50}, kInk},
      {{81, 55}, kPainted},
      {{81, 45}, kPainted},
      {{80, 47}, kWhite},
      {{95, 50}, kWhite}}},
    {"ArrowWithoutExtentPointsToNegativeX",
     [] {
         // With equal points there is no direction, and the heads are drawn as for a drag to the
         // right: from (50, 50) back to (32.7, 40) and (32.7, 60).
         return shape(ShapeType::arrow, {50, 50}, {50, 50});
     },
     {{{40, 45}, kPainted}, {{40, 55}, kPainted}, {{60, 45}, kWhite}}},
    {"TriangleApexOnTheStartRow",
     [] {
         // The apex is at (50, 10) and the base at y = 90. At y = 20 the triangle is only 10 units
         // wide, x 45 to 55, so both side probes stay white.
         return shape(ShapeType::triangle, {10, 10}, {90, 90}, true);
     },
     {{{50, 12}, kPainted}, {{50, 80}, kFill}, {{15, 20}, kWhite}, {{85, 20}, kWhite}}},
    {"TriangleDraggedUpwardsPointsDown",
     [] {
         // Unlike the rectangle, the triangle depends on the direction of the drag: its apex stays
         // on the first point's row, now the lower one.
         return shape(ShapeType::triangle, {10, 90}, {90, 10}, true);
     },
     {{{50, 88}, kPainted}, {{50, 20}, kFill}, {{15, 80}, kWhite}}},
    {"StarDraggedRightwardsPointsUp",
     [] {
         // The radius is half the width, 40, which puts the top point at (50, 10). (50, 85) is
         // within that radius but falls in the notch between the two lower points.
         return shape(ShapeType::star, {10, 10}, {90, 90}, true);
     },
     {{{50, 13}, kPainted}, {{50, 50}, kFill}, {{50, 85}, kWhite}}},
    {"StarDraggedLeftwardsPointsDown",
     [] {
         return shape(ShapeType::star, {90, 10}, {10, 90}, true);
     },
     {{{50, 87}, kPainted}, {{50, 50}, kFill}, {{50, 15}, kWhite}}},
    {"StarSizeFollowsOnlyTheWidth",
     [] {
         return shape(ShapeType::star, {40, 10}, {60, 90}, true);
     },
     // Radius 10 around (50, 50): nothing near the drag's top edge.
     {{{50, 50}, kFill}, {{50, 30}, kWhite}, {{50, 15}, kWhite}}},
    {"TextTopLeftAtTheFirstPoint",
     [] {
         // Both probes lie just outside the text, one unit left of x = 30 and one above y = 40. No
         // pixel inside is checked, since it would depend on the font.
         return std::make_shared<Stroke>(
             QList<QPointF>{{30, 40}}, 1, Paint{0xFF000000, PaintingStyle::fill, 1},
             std::make_shared<TextTool>(QStringLiteral("MMMM\nMMMM"), 14, 0xFF000000));
     },
     {{{29, 45}, kWhite}, {{45, 39}, kWhite}}},
};

class ArchiveToolDrawing : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(ArchiveToolDrawing, PaintsInPageUnits) {
    const QImage image = render(*GetParam().stroke());
    for (const Probe& probe : GetParam().probes) {
        const QRgb got = image.pixel(probe.at);
        if (probe.expected == kPainted)
            EXPECT_NE(got, kWhite) << "at " << probe.at.x() << "," << probe.at.y();
        else
            EXPECT_EQ(got, probe.expected)
                << std::hex << "at " << std::dec << probe.at.x() << "," << probe.at.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveToolDrawing, ::testing::ValuesIn(kDrawingCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The area must lie within the image. QRect's bottom() and right() are the last row and column
// inside it, hence <=: QRect(10, 10, 40, 15) covers rows 10 to 24.
int paintedPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != kWhite;
    return n;
}

TEST(ArchiveToolDrawingText, LinesStackDownwardsAndGrowWithFontSize) {
    const auto text = [](double size) {
        return std::make_shared<Stroke>(
            QList<QPointF>{{10, 10}}, 1, Paint{},
            std::make_shared<TextTool>(QStringLiteral("MM\nMM"), size, 0xFF000000));
    };
    const QImage small = render(*text(10));
    const QImage large = render(*text(20));
    // Two lines of 10 units reach below y = 25 but not below y = 40; at 20 units they do.
    EXPECT_GT(paintedPixels(small, QRect(10, 10, 40, 15)), 0);
    EXPECT_GT(paintedPixels(small, QRect(10, 25, 40, 10)), 0);
    EXPECT_EQ(paintedPixels(small, QRect(0, 40, 100, 60)), 0);
    EXPECT_GT(paintedPixels(large, QRect(0, 40, 100, 60)), 0);
}

TEST(ArchiveToolDrawingImage, ScalesTheImageIntoItsSizeOrDrawsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage red(4, 4, QImage::Format_ARGB32);
    // One flat colour stays the same when scaled, so exact comparison works even two pixels from
    // the edge.
    red.fill(0xFFFF0000);
    const QString path = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(path));

    const auto image = [](const QString& file) {
        return std::make_shared<Stroke>(QList<QPointF>{{10, 20}}, 1, Paint{},
                                        std::make_shared<ImageTool>(file, QSizeF(40, 20)));
    };
    // Stretched from 4 by 4 to 40 by 20 at (10, 20), the image ends at x = 50 and y = 40. The
    // first two probes are just inside opposite corners, the other two just past the right and
    // bottom edges.
    const QImage drawn = render(*image(path));
    EXPECT_EQ(drawn.pixel(11, 21), 0xFFFF0000);
    EXPECT_EQ(drawn.pixel(48, 38), 0xFFFF0000);
    EXPECT_EQ(drawn.pixel(52, 30), kWhite);
    EXPECT_EQ(drawn.pixel(30, 42), kWhite);

    // A file that cannot be found must leave the page untouched, with no placeholder drawn.
    const QImage missing = render(*image(dir.filePath(QStringLiteral("gone.png"))));
    EXPECT_EQ(paintedPixels(missing, missing.rect()), 0);
}

} // namespace
