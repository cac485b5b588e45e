/*
 * Checks how annotations in a PDF become marks in an archive, how they are recognised when they
 * are already there, and how the page is then drawn without them. open() gathers what the import
 * needs from a file, importInto() works out the new marks without touching the archive, and
 * apply() adds them. The import also reports the keys of the annotations whose marks the archive
 * holds; the render tests pass these on to hide them, so that no mark shows twice.
 */
#include "pdf/pdf_fixture.h"

#include "data/archive_pdf_annotations.h"
#include "data/pdf_annotation_import.h"
#include "pdf/annotations/annotation_export.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_render_service.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdfannotations;

namespace {

const QStringList& kLines = pdf_fixture::kAnnotatedLines;

// What an import needs from one file, with pages and texts keyed by page number, from 1.
struct Opened {
    QList<StoredAnnotation> found;
    QHash<int, PdfPageGeometry> pages;
    QHash<int, std::shared_ptr<const PdfPageText>> texts;
};

// The annotations are read from the path on their own; the document is opened for the size and
// turn of each page and for the text under the markers.
Opened open(const QString& path) {
    Opened out;
    out.found = readAnnotations(path);
    const auto document = PdfDocument::open(path);
    for (int n = 1; n <= document->pageCount(); ++n) {
        out.pages.insert(n, document->page(n));
        out.texts.insert(n, document->pageText(n));
    }
    return out;
}

// The archive is const here: it is compared with the file, and the result has to go through
// apply() to change it.
PdfAnnotationImport importInto(const Archive& archive, const Opened& file) {
    return importPdfAnnotations(file.found, archive, file.pages, file.texts);
}

// Each mark carries its page number, which must also be the key it is filed under.
void apply(Archive& archive, const PdfAnnotationImport& import) {
    for (const MarkerPtr& m : import.markers)
        archive.markers.append(m->pageNumber, m);
    for (const StrokePtr& s : import.strokes)
        archive.strokes.append(s->pageNumber, s);
}

struct MarkerCase {
    MarkerType type;
    UnderlineStyle style; // underlines only
    QRgb color;
    QString text;
};

struct StrokeCase {
    ToolType tool;
    std::optional<ShapeType> shape;
    // Empty for a text note, whose single point is checked against its box instead.
    QList<QPointF> spacePoints; // where the stroke's points lie, in page space
    QRgb color;
};

QString describe(const Marker& m) {
    return QStringLiteral("marker %1").arg(int(m.tool->type()));
}

// The parameter is the turn of the page in degrees.
class PdfAnnotationImportTest : public testing::TestWithParam<int> {};

// Every kind of annotation another program wrote comes in as the mark Lekto draws for it, at its
// place on the page (upright or turned), the marked text taken from the words under it whichever
// order its corners come in; the note Lekto has no mark for and the highlight off the page stay
// out.
TEST_P(PdfAnnotationImportTest, AnotherReadersAnnotationsBecomeMarks) {
    QTemporaryDir dir;
    const QString path = pdf_fixture::write(dir.filePath("other.pdf"),
                                            {pdf_fixture::anotherReadersPage(GetParam())});
    const Opened file = open(path);
    const PdfPageGeometry& page = file.pages[1];
    const PdfAnnotationImport import = importInto(Archive::create(), file);

    // Annotations are counted, not marks: the lists below hold 4 markers and 9 strokes, 13 marks
    // from 12 annotations, so one annotation can give more than one mark.
    EXPECT_EQ(import.imported, 12);
    EXPECT_EQ(import.skipped, 1); // the highlight off the page; the note is not read at all
    EXPECT_EQ(import.alreadyThere, 0);

    // Compared by index, so the order of the import counts too. Colours are 0xAARRGGBB: 0x80FFFF00
    // is yellow at about half opacity.
    const QList<MarkerCase> markers = {
        {MarkerType::highlight, {}, 0x80FFFF00, "Marked words"},
        {MarkerType::underline, UnderlineStyle::solid, 0xFF0000FF, "and the"},
        {MarkerType::underline, UnderlineStyle::wavy, 0xFF008000, "Marked words"},
        {MarkerType::strikethrough, {}, 0xFFFF0000, "and the"},
    };
    ASSERT_EQ(import.markers.size(), markers.size());
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const Marker& got = *import.markers[i];
        const MarkerCase& want = markers[i];
        SCOPED_TRACE(describe(got).toStdString() + " #" + std::to_string(i));
        EXPECT_EQ(got.pageNumber, 1);
        EXPECT_EQ(got.tool->type(), want.type);
        if (want.type == MarkerType::underline) {
            EXPECT_EQ(static_cast<const UnderlineMarkerTool&>(*got.tool).style, want.style);
        }
        EXPECT_EQ(got.paint.color, want.color);
        ASSERT_TRUE(got.textRanges);
        EXPECT_EQ(got.textRanges->selectedText(), want.text);
        // One line: its rectangle in page space, whichever way the page is turned.
        ASSERT_EQ(got.points.size(), 2);
        // The second line lies 20 below the first, 711 - 20 = 691. Each rectangle is 14 high, so
        // the bottoms are at 697 and 677.
        const double top = want.text == "and the" ? 691 : 711;
        EXPECT_NEAR(got.points[0].y(), top, 0.01);
        EXPECT_NEAR(got.points[0].x(), 71, 0.01);
        EXPECT_NEAR(got.points[1].y(), top - 14, 0.01);
    }

    // Given in page space and turned into page units in the loop, so one table serves all four
    // turns. The last pen stroke is a closed outline: its first point comes again at the end.
    const QList<StrokeCase> strokes = {
        {ToolType::pen, {}, {{100, 500}, {150, 520}, {200, 510}}, 0xFFFF0000},
        {ToolType::pen, {}, {{100, 450}, {120, 460}}, 0xFFFF0000},
        {ToolType::marker, {}, {{300, 500}, {350, 520}}, 0x66FFFF00},
        {ToolType::shape, ShapeType::rectangle, {{100, 300}, {200, 380}}, 0xFF000000},
        {ToolType::shape, ShapeType::circle, {{250, 300}, {350, 380}}, 0xFF0000FF},
        {ToolType::shape, ShapeType::line, {{100, 200}, {200, 250}}, 0xFF000000},
        {ToolType::shape, ShapeType::arrow, {{250, 200}, {350, 250}}, 0xFF000000},
        {ToolType::pen, {}, {{400, 300}, {450, 380}, {500, 300}, {400, 300}}, 0xFF0000FF},
        {ToolType::text, {}, {}, 0xFF0000FF},
    };
    ASSERT_EQ(import.strokes.size(), strokes.size());
    for (qsizetype i = 0; i < strokes.size(); ++i) {
        const Stroke& got = *import.strokes[i];
        const StrokeCase& want = strokes[i];
        SCOPED_TRACE("stroke #" + std::to_string(i));
        EXPECT_EQ(got.pageNumber, 1);
        // Must stop the test on a mismatch, because the casts below rely on the tool being of this
        // type.
        ASSERT_EQ(got.tool->type(), want.tool);
        EXPECT_EQ(got.paint.color, want.color);
        if (want.shape) {
            EXPECT_EQ(static_cast<const Shape&>(*got.tool).shapeType, *want.shape);
        }
        if (want.tool == ToolType::text) {
            const auto& text = static_cast<const TextTool&>(*got.tool);
            EXPECT_EQ(text.text, QStringLiteral("Margin note"));
            EXPECT_EQ(text.fontSize, 14);
            // Anchored at the box's top-left as shown.
            const QRectF box =
                QRectF(page.toPageUnits(QPointF(100, 100)), page.toPageUnits(QPointF(300, 140)))
                    .normalized();
            ASSERT_EQ(got.points.size(), 1);
            EXPECT_NEAR(got.points[0].x(), box.left(), 0.01);
            EXPECT_NEAR(got.points[0].y(), box.top(), 0.01);
            // The list of expected points is empty for text, so the comparison below would fail.
            continue;
        }
        ASSERT_EQ(got.points.size(), want.spacePoints.size());
        for (qsizetype j = 0; j < got.points.size(); ++j) {
            // Strokes are kept in page units as shown, so the expected place depends on the turn,
            // unlike the marker points above.
            const QPointF shown = page.toPageUnits(want.spacePoints[j]);
            EXPECT_NEAR(got.points[j].x(), shown.x(), 0.01) << "point " << j;
            EXPECT_NEAR(got.points[j].y(), shown.y(), 0.01) << "point " << j;
        }
    }
    // The square's fill comes along; the circle has none.
    EXPECT_EQ(static_cast<const Shape&>(*import.strokes[3]->tool).fillPaint->color, 0xFF00FF00);
    EXPECT_FALSE(static_cast<const Shape&>(*import.strokes[4]->tool).fillPaint);
}

INSTANTIATE_TEST_SUITE_P(Turns, PdfAnnotationImportTest, testing::Values(0, 90, 180, 270),
                         [](const testing::TestParamInfo<int>& turn) {
                             return "Turned" + std::to_string(turn.param);
                         });

// A second import of the same file, also after the archive went through its file, adds nothing:
// each annotation is found as the mark the first import made of it.
TEST(PdfAnnotationImport, ImportingTheSameFileAgainAddsNothing) {
    QTemporaryDir dir;
    const QString path =
        pdf_fixture::write(dir.filePath("other.pdf"), {pdf_fixture::anotherReadersPage(90)});
    const Opened file = open(path);
    Archive archive = Archive::create();
    const PdfAnnotationImport first = importInto(archive, file);
    apply(archive, first);

    // Going through text shows that what identifies a mark is saved with it and is not just held
    // in memory.
    const Archive reread = Archive::fromText(archive.toText());
    // Pointers, so that neither archive is copied for the loop.
    for (const Archive* target : std::initializer_list<const Archive*>{&archive, &reread}) {
        const PdfAnnotationImport again = importInto(*target, file);
        EXPECT_EQ(again.imported, 0);
        EXPECT_TRUE(again.markers.isEmpty());
        EXPECT_TRUE(again.strokes.isEmpty());
        // Every annotation imported the first time is now counted as present, under the very keys
        // the first import reported.
        EXPECT_EQ(again.alreadyThere, first.imported);
        EXPECT_EQ(again.keysThere, first.keysImported);
    }
}

// A file Lekto wrote its own marks into brings none of them in a second time: they are known by
// their /NM. Marks the archive does not have (the annotations of the original) still come in.
TEST(PdfAnnotationImport, ALektoExportAddsNothingTwice) {
    QTemporaryDir dir;
    pdf_fixture::Page shown = pdf_fixture::textPage(kLines);
    shown.rotate = 270;
    const QString input = pdf_fixture::write(dir.filePath("in.pdf"), {shown});
    // Opened before anything is exported, because the export needs the geometry of the page to
    // place the marks.
    const Opened plain = open(input);
    const PdfPageGeometry& page = plain.pages[1];

    Archive archive = Archive::create();
    auto marker = std::make_shared<Marker>();
    marker->timestamp = DateTime::now();
    marker->pageNumber = 1;
    marker->paint = {0xB3FFEB3B, PaintingStyle::fill, 0.0f};
    // Page space, as for every marker: top-left first, with the larger y. The two strokes below
    // are in page units.
    marker->points = {{70, 711}, {150, 697}};
    marker->tool = std::make_shared<HighlightMarkerTool>();
    archive.markers.append(1, marker);
    archive.strokes.append(1,
                           std::make_shared<Stroke>(QList<QPointF>{{50, 50}, {80, 90}}, 1,
                                                    Paint{0xFF2040C0, PaintingStyle::stroke, 2.5f},
                                                    std::make_shared<Shape>(ShapeType::arrow)));
    archive.strokes.append(
        1, std::make_shared<Stroke>(
               QList<QPointF>{{60, 300}}, 1, Paint{0xFF000000, PaintingStyle::fill, 1.0f},
               std::make_shared<TextTool>(QStringLiteral("页边 note"), 14, 0xFF000000)));
    const QString output = dir.filePath("exported.pdf");
    exportAnnotations(input, pdfAnnotationsFromArchive(archive, {{1, page}}, QStringLiteral("我")),
                      {output});

    // The archive is the one the output was written from, so its three marks, a highlight, an
    // arrow and a text note, must all be recognised.
    const PdfAnnotationImport import = importInto(archive, open(output));
    EXPECT_EQ(import.imported, 0);
    EXPECT_EQ(import.alreadyThere, 3);
    EXPECT_EQ(import.keysThere.size(), 3);
}

} // namespace

namespace {

// Outline and fill share one colour, so a pixel in the middle tells whether the box was drawn. The
// corners a and b are in page units.
StrokePtr filledBox(QPointF a, QPointF b, QRgb fill) {
    return std::make_shared<Stroke>(
        QList<QPointF>{a, b}, 1, Paint{fill, PaintingStyle::stroke, 2.0f},
        std::make_shared<Shape>(ShapeType::rectangle, Paint{fill, PaintingStyle::fill, 0.0f}));
}

struct DrawPath {
    const char* name;
    bool throughService; // display lists shared by the workers, else drawn straight from the page
};

// Runs the same test over both ways of drawing, since hiding has to work in each.
class HiddenAnnotationTest : public testing::TestWithParam<DrawPath> {
protected:
    // Returns page 1 with one pixel per page unit, which lets the test name pixels by the
    // coordinates of the boxes. A null image means the service gave no answer in time.
    QImage draw(const std::shared_ptr<PdfDocument>& document, PdfRenderService& service) {
        if (!GetParam().throughService)
            return document->renderPage(1, 1.0);
        // Set up before the request, or a result that came quickly could be missed.
        QSignalSpy spy(&service, &PdfRenderService::rendered);
        PdfRenderRequest request;
        request.pageNumber = 1;
        service.request(request);
        // wait() runs the event loop, so a result from a worker thread can arrive. It returns
        // false after 5 seconds without a signal, which ends the loop with the spy still empty.
        while (spy.isEmpty() && spy.wait(5000)) {
        }
        return spy.isEmpty() ? QImage() : spy.first()[0].value<PdfRenderResult>().image;
    }
};

// The annotations whose marks the archive holds are left out of the page, also when the page was
// drawn with them before; the others are drawn as the file has them.
TEST_P(HiddenAnnotationTest, ImportedAnnotationsAreNotDrawnTwice) {
    QTemporaryDir dir;
    const QString input = pdf_fixture::write(dir.filePath("in.pdf"), {pdf_fixture::Page{}});
    const PdfPageGeometry page = PdfDocument::open(input)->page(1);
    Archive exported = Archive::create();
    // The same stroke goes into both archives, so its annotation is recognised by the import; the
    // red box is known to the exported archive alone.
    const StrokePtr blue = filledBox({100, 100}, {200, 200}, 0xFF0000FF);
    exported.strokes.append(1, blue);
    exported.strokes.append(1, filledBox({300, 100}, {400, 200}, 0xFFFF0000));
    const QString path = dir.filePath("annotated.pdf");
    exportAnnotations(input, pdfAnnotationsFromArchive(exported, {{1, page}}, {}), {path});

    Archive archive = Archive::create();
    archive.strokes.append(1, blue);
    const Opened file = open(path);
    const PdfAnnotationImport import = importInto(archive, file);
    // One key, that of the blue box. The red one counts as new and has to stay visible.
    ASSERT_EQ(import.keysThere.size(), 1);

    const auto document = PdfDocument::open(path);
    PdfRenderService service(document);
    // Drawing once with nothing hidden is needed: anything kept from this drawing must not bring
    // the blue box back later.
    const QImage before = draw(document, service);
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.pixel(150, 150), 0xFF0000FF);
    EXPECT_EQ(before.pixel(350, 150), 0xFFFF0000);

    // Set on the service, yet the straight drawing has to follow it too, as both draw the same
    // document.
    service.setHiddenAnnotations(import.keysThere);
    const QImage after = draw(document, service);
    ASSERT_FALSE(after.isNull());
    // White paper where the blue box was, while the red box is drawn as before.
    EXPECT_EQ(after.pixel(150, 150), 0xFFFFFFFF);
    EXPECT_EQ(after.pixel(350, 150), 0xFFFF0000);
}

INSTANTIATE_TEST_SUITE_P(Paths, HiddenAnnotationTest,
                         testing::Values(DrawPath{"Service", true}, DrawPath{"Straight", false}),
                         [](const testing::TestParamInfo<DrawPath>& path) {
                             return std::string(path.param.name);
                         });

} // namespace
