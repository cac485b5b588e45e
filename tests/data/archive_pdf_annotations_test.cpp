/*
 * Checks that marks kept in an Archive become PDF annotations at the places where they are shown.
 * The main test writes a small PDF, takes the page geometry from it, fills an archive from a table
 * of marks, converts and exports them, and reads the annotations back from the output file. Stored
 * points are in page space, so they are converted to page units before they are compared with the
 * table. The page is tried at four rotations with a shifted crop box, and a second test covers
 * marks that have to be left out.
 */
#include "pdf/pdf_fixture.h"

#include "data/archive_pdf_annotations.h"
#include "pdf/annotations/annotation_export.h"
#include "pdf/pdf_document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdfannotations;

namespace {

// The text printed on the fixture page, and also the /Contents expected from a marker laid over
// the line.
const QStringList kLines = {"Marked words on a line", "and the next line too"};

// A line of the fixture page in page space: Helvetica 12 from x = 72 on baseline 700 - 20 * line.
PageSpaceRect lineRect(int line) {
    const double base = 700 - 20 * line;
    return {70, base + 11, 210, base - 3};
}

// Builds a text marker on page 1. Its two points are opposite corners of the line's rectangle in
// page space, unlike the points of a stroke, which are given in page units.
MarkerPtr marker(std::shared_ptr<MarkerTool> tool, int line, QRgb color) {
    auto m = std::make_shared<Marker>();
    m->timestamp = DateTime::fromQDateTime(QDateTime::fromSecsSinceEpoch(1700000000));
    m->paint.color = color;
    m->pageNumber = 1;
    const PageSpaceRect r = lineRect(line);
    m->points = {QPointF(r.left, r.top), QPointF(r.right, r.bottom)};
    m->tool = std::move(tool);
    return m;
}

// Builds a stroke that carries page number 1; a caller that wants another page has to change
// pageNumber afterwards.
StrokePtr stroke(std::shared_ptr<Tool> tool, QList<QPointF> units, QRgb color = 0xFF2040C0,
                 PaintingStyle style = PaintingStyle::stroke) {
    Paint paint;
    paint.color = color;
    paint.style = style;
    paint.strokeWidth = 2.5f;
    return std::make_shared<Stroke>(std::move(units), 1, paint, std::move(tool));
}

struct Expected {
    PdfAnnotationKind kind;
    QString text;               // /Contents
    QList<QPointF> unitsPoints; // the quads' corners, ink or vertices, in page units
    // The alpha of the mark's colour as a fraction: 0xB3 is 179, and 179 / 255 is about 0.70.
    double opacity = 1.0;
    // True when the annotation must carry an interior colour.
    bool filled = false;
};

// One of marker and stroke is set and the other is null; the test picks the archive list by
// looking at marker.
struct Mark {
    const char* name;
    MarkerPtr marker;
    StrokePtr stroke;
    Expected expected;
};

// The corners of a line's rectangle as shown, in the order the quad names them.
QList<QPointF> shownQuad(const PdfPageGeometry& page, int line) {
    // The rectangle is converted first and its corners named afterwards, so "upper left" means
    // upper left as the reader sees it, also on a turned page. The order must match the one in
    // storedUnits().
    const QRectF r = page.toPageUnits(lineRect(line));
    return {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
}

// The table of marks with their expected annotations. It needs the page because text markup is
// fixed in page space and its shown place moves with rotation and cropping, while the strokes are
// already in page units and expect the same points at every turn.
QList<Mark> marks(const PdfPageGeometry& page) {
    const QPointF a(60, 90), b(160, 150);
    const QRectF box = QRectF(a, b).normalized();
    // The same shape object supplies the expected corners and serves as the stroke's tool below,
    // so both come from one outline.
    auto star = std::make_shared<Shape>(ShapeType::star);
    QList<QPointF> starCorners;
    for (QPointF p : star->outline(a, b).toFillPolygon())
        starCorners << p;
    // The fill polygon closes by repeating its first point, while the stored polygon is expected
    // to name that corner once.
    starCorners.removeLast();
    // Markers stand before strokes because the archive keeps them in two separate lists, and
    // results are matched to this table by index. The rectangle is drawn from b back to a, yet
    // must be stored as the box from (60, 90) to (160, 150). Its fill comes from the tool's own
    // paint, the circle's from the painting style. The triangle's tip is midway along the top
    // edge, at (110, 90). A dashed underline is expected as a plain underline.
    return {
        {"highlight",
         marker(std::make_shared<HighlightMarkerTool>(), 0, 0xB3FFEB3B),
         nullptr,
         {PdfAnnotationKind::highlight, kLines[0], shownQuad(page, 0), 0xB3 / 255.0}},
        {"wavy",
         marker(std::make_shared<UnderlineMarkerTool>(UnderlineStyle::wavy), 1, 0xFF2196F3),
         nullptr,
         {PdfAnnotationKind::squiggly, kLines[1], shownQuad(page, 1)}},
        {"dashed",
         marker(std::make_shared<UnderlineMarkerTool>(UnderlineStyle::dashed), 0, 0xFF2196F3),
         nullptr,
         {PdfAnnotationKind::underline, kLines[0], shownQuad(page, 0)}},
        {"strikethrough",
         marker(std::make_shared<StrikethroughMarkerTool>(), 1, 0xFFF44336),
         nullptr,
         {PdfAnnotationKind::strikeOut, kLines[1], shownQuad(page, 1)}},
        {"pen",
         nullptr,
         stroke(std::make_shared<Pen>(), {{50, 50}, {80, 70}, {120, 60}}),
         {PdfAnnotationKind::ink, {}, {{50, 50}, {80, 70}, {120, 60}}}},
        {"marker",
         nullptr,
         stroke(std::make_shared<MTool>(), {{50, 200}, {90, 210}}, 0x80FFEB3B),
         {PdfAnnotationKind::ink, {}, {{50, 200}, {90, 210}}, 0x80 / 255.0}},
        {"rectangle",
         nullptr,
         stroke(std::make_shared<Shape>(ShapeType::rectangle, Paint{0xFF00FF00}), {b, a}),
         {PdfAnnotationKind::square, {}, {box.topLeft(), box.bottomRight()}, 1.0, true}},
        {"circle",
         nullptr,
         stroke(std::make_shared<Shape>(ShapeType::circle), {a, b}, 0xFF2040C0,
                PaintingStyle::fill),
         {PdfAnnotationKind::circle, {}, {box.topLeft(), box.bottomRight()}, 1.0, true}},
        {"line",
         nullptr,
         stroke(std::make_shared<Shape>(ShapeType::line), {a, b}),
         {PdfAnnotationKind::line, {}, {a, b}}},
        {"arrow",
         nullptr,
         stroke(std::make_shared<Shape>(ShapeType::arrow), {a, b}),
         {PdfAnnotationKind::arrow, {}, {a, b}}},
        {"triangle",
         nullptr,
         stroke(std::make_shared<Shape>(ShapeType::triangle), {a, b}),
         {PdfAnnotationKind::polygon, {}, {{110, 90}, b, {60, 150}}}},
        {"star", nullptr, stroke(star, {a, b}), {PdfAnnotationKind::polygon, {}, starCorners}},
        {"text",
         nullptr,
         stroke(std::make_shared<TextTool>(QStringLiteral("页边 note"), 14, 0xFFC02020), {a}),
         {PdfAnnotationKind::freeText, QStringLiteral("页边 note"), {a}}},
    };
}

// The points the stored annotation holds, in page units (a box: its corner at the anchor's side).
QList<QPointF> storedUnits(const PdfAnnotation& a, const PdfPageGeometry& page) {
    // Points from the three lists are joined, so a stray point in a list that should be empty for
    // this kind changes the count and fails the test.
    QList<QPointF> space;
    for (const PdfQuad& q : a.quads)
        space << q.upperLeft << q.upperRight << q.lowerLeft << q.lowerRight;
    for (const QList<QPointF>& line : a.inkList)
        space << line;
    space << a.vertices;
    QList<QPointF> units;
    for (QPointF p : space)
        units << page.toPageUnits(p);
    // The size of a text box is not compared, just the corner at the anchor. Rotation can swap
    // which stored corner is upper left, so the box is normalized after conversion.
    if (a.kind == PdfAnnotationKind::freeText && units.size() == 2)
        return {QRectF(units[0], units[1]).normalized().topLeft()};
    if ((a.kind == PdfAnnotationKind::square || a.kind == PdfAnnotationKind::circle) &&
        units.size() == 2) {
        // Normalized for the same reason: on a page turned by 180 degrees the two stored corners
        // change places when shown.
        const QRectF r = QRectF(units[0], units[1]).normalized();
        return {r.topLeft(), r.bottomRight()};
    }
    return units;
}

struct TurnCase {
    const char* name;
    int rotate;
};

class ArchiveExportTest : public testing::TestWithParam<TurnCase> {};

// Every kind of mark, on a page turned and cropped, comes out of the file where Lekto shows it:
// the text markup over the words it marked, the strokes at their points.
TEST_P(ArchiveExportTest, EveryMarkLandsWhereItIsShown) {
    QTemporaryDir dir;
    pdf_fixture::Page shown = pdf_fixture::textPage(kLines);
    // The crop box starts at (40, 100) and not at the origin, so a conversion that forgets the
    // offset misses the expected points. Both text lines stay inside it.
    shown.cropBox = QRectF(QPointF(40, 100), QPointF(560, 760));
    shown.rotate = GetParam().rotate;
    const QString input = pdf_fixture::write(dir.filePath("in.pdf"), {shown});
    // The geometry is read from the written file, so rotation and crop box go through the document
    // reader as well.
    const PdfPageGeometry page = PdfDocument::open(input)->page(1);
    const QList<Mark> cases = marks(page);
    Archive archive = Archive::create();
    for (const Mark& mark : cases) {
        if (mark.marker)
            archive.markers.append(1, mark.marker);
        else
            archive.strokes.append(1, mark.stroke);
    }
    const QList<PdfAnnotation> annotations =
        pdfAnnotationsFromArchive(archive, {{1, page}}, QStringLiteral("读者"));
    // The counts are asserted before the loop, which uses one index for both lists.
    ASSERT_EQ(annotations.size(), cases.size());
    const QString output = dir.filePath("out.pdf");
    exportAnnotations(input, annotations, {output});

    const QList<StoredAnnotation> stored = readAnnotations(output);
    ASSERT_EQ(stored.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Expected& want = cases[i].expected;
        const PdfAnnotation& got = stored[i].annotation;
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.author, QStringLiteral("读者"));
        // The tolerance is slightly more than one step of an 8-bit alpha, 1 / 255 or about 0.004.
        EXPECT_NEAR(got.opacity, want.opacity, 0.005);
        EXPECT_EQ(got.interiorColor.has_value(), want.filled);
        EXPECT_TRUE(stored[i].hasAppearance);
        const QList<QPointF> units = storedUnits(got, page);
        ASSERT_EQ(units.size(), want.unitsPoints.size());
        for (qsizetype j = 0; j < units.size(); ++j) {
            // A small tolerance is needed because the coordinates were written to the file as
            // decimal numbers.
            EXPECT_NEAR(units[j].x(), want.unitsPoints[j].x(), 0.01) << "point " << j;
            EXPECT_NEAR(units[j].y(), want.unitsPoints[j].y(), 0.01) << "point " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, ArchiveExportTest,
                         testing::Values(TurnCase{"Upright", 0}, TurnCase{"Turned90", 90},
                                         TurnCase{"Turned180", 180}, TurnCase{"Turned270", 270}),
                         [](const testing::TestParamInfo<TurnCase>& test) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // letters, digits and underscores.
                             return std::string(test.param.name);
                         });

// Marks on a page the geometry does not know (the document has no such page) and images are left
// out; the rest is kept.
TEST(ArchiveExportChoiceTest, LeavesOutWhatNoPageOrKindHolds) {
    Archive archive = Archive::create();
    archive.strokes.append(
        1, stroke(std::make_shared<ImageTool>("/tmp/a.png", QSizeF(10, 10)), {{10, 10}}));
    archive.strokes.append(1, stroke(std::make_shared<Pen>(), {{10, 10}, {20, 20}}));
    auto elsewhere = stroke(std::make_shared<Pen>(), {{10, 10}, {20, 20}});
    // The helper sets page 1, so the stroke's own number is brought into line with the list it is
    // appended to.
    elsewhere->pageNumber = 7;
    archive.strokes.append(7, elsewhere);
    PdfPageGeometry page;
    page.pageNumber = 1;
    page.size = QSizeF(612, 792);
    // A hand-made upright page that just flips y: y' = 792 - y. The point (10, 10) in page units
    // is therefore stored as (10, 782), and (20, 20) as (20, 772).
    page.spaceToUnits = QTransform(1, 0, 0, -1, 0, 792);
    const QList<PdfAnnotation> annotations = pdfAnnotationsFromArchive(archive, {{1, page}}, {});
    ASSERT_EQ(annotations.size(), 1);
    EXPECT_EQ(annotations[0].kind, PdfAnnotationKind::ink);
    EXPECT_EQ(annotations[0].inkList, (QList<QList<QPointF>>{{{10, 782}, {20, 772}}}));
}

} // namespace
