#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"
#include "support/file_size_limit.h"
#include "support/test_paths.h"

#include "pdf/annotations/annotation_export.h"
#include "pdf/pdf_document.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdfannotations;

namespace {

// The two lines of the fixture page, Helvetica 12 on baselines 700 and 680 from x = 72.
const QStringList kLines = {"Marked words on a line", "and the next line too"};

PdfQuad lineQuad(int line) {
    const double base = 700 - 20 * line;
    return {{70, base + 11}, {210, base + 11}, {70, base - 3}, {210, base - 3}};
}

PdfAnnotation annotation(PdfAnnotationKind kind) {
    PdfAnnotation a;
    a.kind = kind;
    a.pageNumber = 1;
    a.color = QColor(200, 30, 40);
    a.opacity = 0.6;
    a.author = "Lu Xun";
    a.modified = QDateTime::fromSecsSinceEpoch(1700000000);
    return a;
}

struct KindCase {
    const char* name;
    PdfAnnotation annotation;
    QString expectedText; // /Contents read back
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

PdfAnnotation markup(PdfAnnotationKind kind, QList<PdfQuad> quads, QString text = {}) {
    PdfAnnotation a = annotation(kind);
    a.quads = std::move(quads);
    a.text = std::move(text);
    return a;
}

PdfAnnotation shape(PdfAnnotationKind kind, QList<QPointF> vertices,
                    std::optional<QColor> fill = std::nullopt) {
    PdfAnnotation a = annotation(kind);
    a.vertices = std::move(vertices);
    a.interiorColor = fill;
    a.borderWidth = 2.5;
    return a;
}

PdfAnnotation ink() {
    PdfAnnotation a = annotation(PdfAnnotationKind::ink);
    a.inkList = {{{100, 500}, {120, 520}, {150, 505}}, {{300, 300}, {310, 340}}};
    a.borderWidth = 3;
    return a;
}

PdfAnnotation freeText() {
    PdfAnnotation a = annotation(PdfAnnotationKind::freeText);
    a.vertices = {{100, 400}, {260, 380}};
    a.text = QStringLiteral("读书笔记 notes");
    a.fontSize = 14;
    a.opacity = 1;
    return a;
}

const KindCase kKindCases[] = {
    {"HighlightTakesTheTextUnderItsLines",
     markup(PdfAnnotationKind::highlight, {lineQuad(0), lineQuad(1)}), kLines.join('\n')},
    {"Underline", markup(PdfAnnotationKind::underline, {lineQuad(1)}), kLines[1]},
    {"Squiggly", markup(PdfAnnotationKind::squiggly, {lineQuad(0)}), kLines[0]},
    {"StrikeOutKeepsAGivenText", markup(PdfAnnotationKind::strikeOut, {lineQuad(0)}, "given"),
     "given"},
    {"Ink", ink(), ""},
    {"SquareWithFill", shape(PdfAnnotationKind::square, {{100, 200}, {180, 260}}, Qt::green), ""},
    {"Circle", shape(PdfAnnotationKind::circle, {{300, 200}, {360, 280}}), ""},
    {"Line", shape(PdfAnnotationKind::line, {{100, 600}, {400, 560}}), ""},
    {"Arrow", shape(PdfAnnotationKind::arrow, {{100, 150}, {250, 100}}), ""},
    {"Polygon", shape(PdfAnnotationKind::polygon, {{400, 400}, {450, 480}, {500, 400}}, Qt::blue),
     ""},
    {"FreeTextInChinese", freeText(), QStringLiteral("读书笔记 notes")},
};

void expectNear(QPointF got, QPointF want) {
    EXPECT_NEAR(got.x(), want.x(), 0.01);
    EXPECT_NEAR(got.y(), want.y(), 0.01);
}

void expectSamePoints(const QList<QPointF>& got, const QList<QPointF>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        expectNear(got[i], want[i]);
}

void expectSameColor(const QColor& got, const QColor& want) {
    EXPECT_NEAR(got.redF(), want.redF(), 0.005);
    EXPECT_NEAR(got.greenF(), want.greenF(), 0.005);
    EXPECT_NEAR(got.blueF(), want.blueF(), 0.005);
}

// The box corners as a PDF /Rect stores them: lower-left, upper-right.
QList<QPointF> boxCorners(const QList<QPointF>& vertices) {
    QRectF box(vertices[0], vertices[1]);
    box = box.normalized();
    return {box.topLeft(), box.bottomRight()};
}

// Runs an outside program to the end; its exit code, or -1 when it could not run.
int run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool has(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// qpdf's structural check of a written file.
void expectQpdfAccepts(const QString& path) {
    if (!has("qpdf"))
        return;
    QByteArray report;
    EXPECT_EQ(run("qpdf", {"--check", path}, &report), 0) << report.toStdString();
}

// Page 1 as poppler draws it, one pixel per point.
QImage popplerPage(const QString& pdf, const QString& base) {
    if (run("pdftocairo", {"-png", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, base}) !=
        0)
        return {};
    return QImage(base + ".png");
}

class ExportKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(ExportKindTest, ReadsBackAsTheStandardAnnotation) {
    QTemporaryDir dir;
    const QString input =
        pdf_fixture::write(dir.filePath("in.pdf"), {pdf_fixture::textPage(kLines)});
    const QString output = dir.filePath("out.pdf");
    const PdfAnnotation& want = GetParam().annotation;
    exportAnnotations(input, {want}, {output});

    const QList<StoredAnnotation> stored = readAnnotations(output);
    ASSERT_EQ(stored.size(), 1);
    const PdfAnnotation& got = stored[0].annotation;
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.pageNumber, 1);
    ASSERT_EQ(got.quads.size(), want.quads.size());
    for (qsizetype i = 0; i < got.quads.size(); ++i) {
        SCOPED_TRACE(i);
        expectNear(got.quads[i].upperLeft, want.quads[i].upperLeft);
        expectNear(got.quads[i].upperRight, want.quads[i].upperRight);
        expectNear(got.quads[i].lowerLeft, want.quads[i].lowerLeft);
        expectNear(got.quads[i].lowerRight, want.quads[i].lowerRight);
    }
    ASSERT_EQ(got.inkList.size(), want.inkList.size());
    for (qsizetype i = 0; i < got.inkList.size(); ++i)
        expectSamePoints(got.inkList[i], want.inkList[i]);
    const bool boxed = want.kind == PdfAnnotationKind::square ||
                       want.kind == PdfAnnotationKind::circle ||
                       want.kind == PdfAnnotationKind::freeText;
    expectSamePoints(got.vertices, boxed ? boxCorners(want.vertices) : want.vertices);
    if (want.kind != PdfAnnotationKind::freeText)
        expectSameColor(got.color, want.color);
    EXPECT_EQ(got.interiorColor.has_value(), want.interiorColor.has_value());
    if (got.interiorColor && want.interiorColor)
        expectSameColor(*got.interiorColor, *want.interiorColor);
    EXPECT_NEAR(got.opacity, want.opacity, 0.005);
    if (want.quads.isEmpty() && want.kind != PdfAnnotationKind::freeText) {
        EXPECT_NEAR(got.borderWidth, want.borderWidth, 0.01);
    }
    EXPECT_EQ(got.text, GetParam().expectedText);
    EXPECT_EQ(got.author, want.author);
    EXPECT_EQ(got.modified, want.modified);
    EXPECT_EQ(stored[0].name, want.name());
    EXPECT_TRUE(stored[0].hasAppearance);
    expectQpdfAccepts(output);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportKindTest, testing::ValuesIn(kKindCases),
                         [](const testing::TestParamInfo<KindCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(ExportAnnotationsTest, KeepsTheFileAndItsOwnAnnotations) {
    QTemporaryDir dir;
    const QString input =
        pdf_fixture::write(dir.filePath("in.pdf"), {pdf_fixture::textPage(kLines)});
    const QString once = dir.filePath("once.pdf");
    exportAnnotations(input, {markup(PdfAnnotationKind::highlight, {lineQuad(0)})}, {once});
    const QByteArray before = file_helpers::read(once);
    const QString twice = dir.filePath("twice.pdf");
    exportAnnotations(once, {ink()}, {twice});

    EXPECT_EQ(file_helpers::read(once), before);
    const QList<StoredAnnotation> stored = readAnnotations(twice);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].annotation.kind, PdfAnnotationKind::highlight);
    EXPECT_EQ(stored[0].annotation.text, kLines[0]);
    EXPECT_EQ(stored[1].annotation.kind, PdfAnnotationKind::ink);
}

// Nothing is written for a request that cannot be met, and the input is never the output.
TEST(ExportAnnotationsTest, RefusesWithoutWriting) {
    QTemporaryDir dir;
    const QString input =
        pdf_fixture::write(dir.filePath("in.pdf"), {pdf_fixture::textPage(kLines)});
    const QByteArray original = file_helpers::read(input);
    PdfAnnotation offPage = ink();
    offPage.pageNumber = 2;
    EXPECT_THROW(exportAnnotations(input, {ink(), offPage}, {dir.filePath("out.pdf")}), PdfError);
    EXPECT_THROW(exportAnnotations(input, {ink()}, {input, true}), PdfError);
    EXPECT_EQ(file_helpers::entries(dir.path()), QStringList{"in.pdf"});
    EXPECT_EQ(file_helpers::read(input), original);
}

TEST(ExportAnnotationsTest, NameFollowsTheContentNotTheDate) {
    PdfAnnotation a = markup(PdfAnnotationKind::highlight, {lineQuad(0)});
    PdfAnnotation later = a;
    later.modified = later.modified.addDays(3);
    later.author = "someone else";
    EXPECT_EQ(a.name(), later.name());
    PdfAnnotation moved = a;
    moved.quads[0].upperLeft.rx() += 1;
    PdfAnnotation recoloured = a;
    recoloured.color = Qt::blue;
    EXPECT_NE(a.name(), moved.name());
    EXPECT_NE(a.name(), recoloured.name());
}

class ExportTurnedPageTest : public testing::TestWithParam<int> {};

// On a page turned by qpdf the highlight stays on its words: MuPDF finds the words under it, and
// poppler paints it where the words are shown.
TEST_P(ExportTurnedPageTest, HighlightStaysOnItsWords) {
    if (!has("qpdf") || !has("pdftocairo"))
        GTEST_SKIP() << "qpdf or pdftocairo is not installed";
    QTemporaryDir dir;
    const QString flat =
        pdf_fixture::write(dir.filePath("flat.pdf"), {pdf_fixture::textPage(kLines)});
    const QString input = pdf_fixture::turnedPage(flat, 1, GetParam(), dir.filePath("turned.pdf"));
    ASSERT_FALSE(input.isEmpty());
    const QByteArray original = file_helpers::read(input);
    PdfAnnotation highlight = markup(PdfAnnotationKind::highlight, {lineQuad(1)});
    highlight.color = QColor(255, 235, 59);
    highlight.opacity = 1;
    const QString output = dir.filePath("out.pdf");
    exportAnnotations(input, {highlight}, {output});

    EXPECT_EQ(file_helpers::read(input), original);
    const QList<StoredAnnotation> stored = readAnnotations(output);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].annotation.text, kLines[1]);
    expectNear(stored[0].annotation.quads[0].upperLeft, lineQuad(1).upperLeft);
    expectQpdfAccepts(output);

    const QImage page = popplerPage(output, dir.filePath("page"));
    ASSERT_FALSE(page.isNull());
    const PdfPageGeometry geometry = PdfDocument::open(output)->page(1);
    // Above the letters inside the highlight, and on the empty page far from it.
    const QPoint inside = geometry.toPageUnits(QPointF(150, 690)).toPoint();
    const QPoint outside = geometry.toPageUnits(QPointF(400, 300)).toPoint();
    const QColor marked = page.pixelColor(inside);
    EXPECT_GT(marked.red(), 200);
    EXPECT_GT(marked.green(), 200);
    EXPECT_LT(marked.blue(), 120) << "no highlight at " << inside.x() << "," << inside.y();
    EXPECT_EQ(page.pixelColor(outside), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Turns, ExportTurnedPageTest, testing::Values(0, 90, 180, 270),
                         [](const testing::TestParamInfo<int>& test) {
                             return "Turned" + std::to_string(test.param);
                         });

// The largest difference of a colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Flattened, every kind's appearance is drawn into the page as the annotation drew it, the
// annotations are gone, and one already in the file stays an annotation.
TEST(ExportFlattenTest, AppearancesBecomePageContent) {
    QTemporaryDir dir;
    const QString plain =
        pdf_fixture::write(dir.filePath("plain.pdf"), {pdf_fixture::textPage(kLines)});
    const QString input = dir.filePath("in.pdf");
    PdfAnnotation earlier = ink();
    earlier.inkList = {{{400, 100}, {500, 150}}};
    exportAnnotations(plain, {earlier}, {input});
    const QByteArray original = file_helpers::read(input);
    QList<PdfAnnotation> all;
    for (const KindCase& c : kKindCases)
        all << c.annotation;
    const QString kept = dir.filePath("kept.pdf");
    const QString flat = dir.filePath("flat.pdf");
    exportAnnotations(input, all, {kept});
    exportAnnotations(input, all, {flat}, {.flatten = true});

    EXPECT_EQ(file_helpers::read(input), original);
    const QList<StoredAnnotation> left = readAnnotations(flat);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].name, earlier.name());
    EXPECT_EQ(readAnnotations(kept).size(), all.size() + 1);
    expectQpdfAccepts(flat);
    EXPECT_TRUE(PdfDocument::open(flat)->pageText(1)->text().contains(kLines[1]));

    // The same drawing, up to the rounding of colours blended in another order.
    const QImage flatPage = PdfDocument::open(flat)->renderPage(1, 1.0);
    EXPECT_LE(largestDifference(PdfDocument::open(kept)->renderPage(1, 1.0), flatPage), 24);

    if (!has("pdftocairo"))
        return;
    const QImage poppler = popplerPage(flat, dir.filePath("flat"));
    ASSERT_FALSE(poppler.isNull());
    // Over the highlighted line, away from its letters: red, as the annotation shows it.
    const QColor marked = poppler.pixelColor(150, 792 - 690);
    EXPECT_GT(marked.red(), 200);
    EXPECT_LT(marked.green(), 150);
    EXPECT_LE(largestDifference(popplerPage(kept, dir.filePath("kept")), poppler), 24);
}

// Page 1's text as poppler reads it.
QString popplerText(const QString& pdf) {
    QByteArray text;
    if (run("pdftotext", {"-f", "1", "-l", "1", "-enc", "UTF-8", pdf, "-"}, &text) != 0)
        return {};
    return QString::fromUtf8(text);
}

class ExportFreeTextTest : public testing::TestWithParam<int> {};

// A Chinese free text shows in its own embedded glyphs: flattened, both engines read the text
// from the page, on a turned page as on a plain one.
TEST_P(ExportFreeTextTest, ChineseTextReadsBack) {
    QTemporaryDir dir;
    pdf_fixture::Page page = pdf_fixture::textPage(kLines);
    page.rotate = GetParam();
    const QString input = pdf_fixture::write(dir.filePath("in.pdf"), {page});
    PdfAnnotation note = freeText();
    note.text = QStringLiteral("读书笔记 notes\n第二行");
    note.vertices = {{100, 400}, {260, 360}};
    const QString kept = dir.filePath("kept.pdf");
    const QString flat = dir.filePath("flat.pdf");
    exportAnnotations(input, {note}, {kept});
    exportAnnotations(input, {note}, {flat}, {.flatten = true});

    const QList<StoredAnnotation> stored = readAnnotations(kept);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].hasAppearance);
    EXPECT_EQ(stored[0].annotation.text, note.text);
    expectQpdfAccepts(kept);
    const QString text = PdfDocument::open(flat)->pageText(1)->text();
    EXPECT_TRUE(text.contains(QStringLiteral("读书笔记"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第二行"))) << text.toStdString();
    if (has("pdftotext")) {
        const QString poppler = popplerText(flat);
        EXPECT_TRUE(poppler.contains(QStringLiteral("读书笔记 notes"))) << poppler.toStdString();
    }
}

// Several free texts on a page, boxes of different sizes, each with glyphs of its own (they share
// one embedded font): each reads back as its own text, in its own box at its own size, on a plain
// and on a turned page.
TEST_P(ExportFreeTextTest, SeveralOnAPageEachReadBackInItsBox) {
    QTemporaryDir dir;
    pdf_fixture::Page page = pdf_fixture::textPage(kLines);
    page.rotate = GetParam();
    const QString input = pdf_fixture::write(dir.filePath("in.pdf"), {page});
    const QList<std::pair<QString, QList<QPointF>>> cases = {
        {QStringLiteral("甲乙丙"), {{80, 330}, {200, 260}}},
        {QStringLiteral("xyz"), {{300, 330}, {480, 300}}},
        {QStringLiteral("丁戊 kw"), {{80, 200}, {160, 120}}},
    };
    QList<PdfAnnotation> notes;
    for (const auto& [text, box] : cases) {
        PdfAnnotation note = freeText();
        note.text = text;
        note.vertices = box;
        note.fontSize = 12;
        notes << note;
    }
    const QString flat = dir.filePath("flat.pdf");
    exportAnnotations(input, notes, {flat}, {.flatten = true});

    const std::shared_ptr<const PdfPageText> pageText = PdfDocument::open(flat)->pageText(1);
    for (const auto& [text, box] : cases) {
        SCOPED_TRACE(text.toStdString());
        const int at = int(pageText->text().indexOf(text));
        ASSERT_GE(at, 0) << pageText->text().toStdString();
        const std::optional<PageSpaceRect> bounds =
            pageText->rangeBoundsInPageSpace({at, at + int(text.size())});
        ASSERT_TRUE(bounds);
        const QRectF shown =
            QRectF(QPointF(bounds->left, bounds->top), QPointF(bounds->right, bounds->bottom))
                .normalized();
        const QRectF wanted = QRectF(box[0], box[1]).normalized().adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(wanted.contains(shown.center()))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // One line of 12 pt: a drawing stretched onto another box's size would not be.
        EXPECT_NEAR(std::min(shown.width(), shown.height()), 12, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, ExportFreeTextTest, testing::Values(0, 90),
                         [](const testing::TestParamInfo<int>& test) {
                             return "Turned" + std::to_string(test.param);
                         });

// How many times the row goes from blank to ink between two columns.
int inkRuns(const QImage& image, int row, int from, int to) {
    int runs = 0;
    bool inInk = false;
    for (int x = from; x < to; ++x) {
        const bool ink = qGray(image.pixel(x, row)) < 160;
        runs += ink && !inInk;
        inInk = ink;
    }
    return runs;
}

// The darkest row of the underline under the line's words, found below their baseline.
int underlineRow(const QImage& image, int from, int to, int top, int bottom) {
    int best = top, bestInk = -1;
    for (int y = top; y <= bottom; ++y) {
        int ink = 0;
        for (int x = from; x < to; ++x)
            ink += qGray(image.pixel(x, y)) < 160;
        if (ink > bestInk) {
            best = y;
            bestInk = ink;
        }
    }
    return best;
}

struct LineStyleCase {
    const char* name;
    PdfLineStyle style;
    int minRuns; // breaks along the line, between the words' first and last letter
    int maxRuns;
};

class ExportUnderlineStyleTest : public testing::TestWithParam<LineStyleCase> {};

// Solid, dashed and dotted underlines drawn so by both engines: one unbroken line, or many
// pieces along it.
TEST_P(ExportUnderlineStyleTest, DrawnInItsStyle) {
    QTemporaryDir dir;
    // A line without words under it, so that only the underline is dark there.
    const QString input = pdf_fixture::write(dir.filePath("in.pdf"), {pdf_fixture::textPage({})});
    PdfAnnotation line = markup(PdfAnnotationKind::underline, {lineQuad(0)}, "words");
    line.color = Qt::black;
    line.opacity = 1;
    line.lineStyle = GetParam().style;
    const QString output = dir.filePath("out.pdf");
    exportAnnotations(input, {line}, {output});
    ASSERT_EQ(readAnnotations(output).size(), 1);
    expectQpdfAccepts(output);

    QList<std::pair<const char*, QImage>> pages = {
        {"MuPDF", PdfDocument::open(output)->renderPage(1, 4.0)}};
    if (has("pdftocairo")) {
        const QString base = dir.filePath("page");
        if (run("pdftocairo", {"-png", "-r", "288", "-singlefile", output, base}) == 0)
            pages.append({"poppler", QImage(base + ".png")});
    }
    for (const auto& [engine, image] : pages) {
        SCOPED_TRACE(engine);
        ASSERT_FALSE(image.isNull());
        // The quad spans x 70..210 and y 697..711 (page space): 4 pixels a point, y down.
        const int from = 75 * 4, to = 205 * 4;
        const int row = underlineRow(image, from, to, (792 - 703) * 4, (792 - 696) * 4);
        const int runs = inkRuns(image, row, from, to);
        EXPECT_GE(runs, GetParam().minRuns);
        EXPECT_LE(runs, GetParam().maxRuns);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, ExportUnderlineStyleTest,
                         testing::Values(LineStyleCase{"Solid", PdfLineStyle::solid, 1, 1},
                                         LineStyleCase{"Dashed", PdfLineStyle::dashed, 20, 80},
                                         LineStyleCase{"Dotted", PdfLineStyle::dotted, 30, 200}),
                         [](const testing::TestParamInfo<LineStyleCase>& test) {
                             return std::string(test.param.name);
                         });

// A damaged file is either copied whole with the annotation, or refused with a clear error and
// nothing written; a file cut short (its pages' content lost) is always refused.
TEST(ExportBadInputTest, DamagedFilesAreCopiedWholeOrRefused) {
    QTemporaryDir dir;
    const QByteArray real = file_helpers::read(test_paths::corpus("real/hyperref.pdf"));
    ASSERT_FALSE(real.isEmpty());
    // Cut before its page tree, and after it but before the content of its last pages.
    const QStringList cuts = {dir.filePath("cut-tree.pdf"), dir.filePath("cut-content.pdf")};
    ASSERT_TRUE(file_helpers::write(cuts[0], real.left(300 * 1000)));
    ASSERT_TRUE(file_helpers::write(cuts[1], real.left(2 * 1000 * 1000)));
    QStringList inputs = cuts;
    const QDir broken(test_paths::corpus("broken"));
    for (const QString& name : broken.entryList({"*.pdf"}, QDir::Files))
        inputs << broken.filePath(name);
    PdfAnnotation mark = ink();
    mark.inkList = {{{10, 10}, {40, 40}}};
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        const QString output = dir.filePath("out.pdf");
        try {
            exportAnnotations(input, {mark}, {output});
        } catch (const PdfError& e) {
            EXPECT_FALSE(e.message().isEmpty());
            if (cuts.contains(input)) {
                EXPECT_EQ(e.kind(), PdfError::Kind::damaged) << e.message().toStdString();
            }
            EXPECT_FALSE(QFile::exists(output));
            continue;
        }
        EXPECT_FALSE(cuts.contains(input)) << "a file cut short was copied";
        EXPECT_EQ(readAnnotations(output).size(), 1);
        QFile::remove(output);
    }
    EXPECT_EQ(file_helpers::entries(dir.path()), (QStringList{"cut-content.pdf", "cut-tree.pdf"}));
}

// Thousands of annotations on a few pages all arrive, each under its own name.
TEST(ExportBadInputTest, ThousandsOfAnnotations) {
    QTemporaryDir dir;
    const pdf_fixture::Page page = pdf_fixture::textPage(kLines);
    const QString input = pdf_fixture::write(dir.filePath("in.pdf"), {page, page, page});
    QList<PdfAnnotation> many;
    for (int i = 0; i < 3000; ++i) {
        PdfAnnotation a = i % 2 ? ink() : markup(PdfAnnotationKind::highlight, {lineQuad(0)});
        a.pageNumber = 1 + i % 3;
        if (i % 2)
            a.inkList = {{{10.0 + i % 500, 20}, {10.0 + i % 500, 20.0 + i / 500}}};
        else
            a.quads[0].upperLeft.rx() += i * 0.05;
        many << a;
    }
    const QString output = dir.filePath("out.pdf");
    exportAnnotations(input, many, {output});
    const QList<StoredAnnotation> stored = readAnnotations(output);
    ASSERT_EQ(stored.size(), many.size());
    QSet<QString> names;
    for (const StoredAnnotation& s : stored)
        names.insert(s.name);
    EXPECT_EQ(names.size(), many.size());
    expectQpdfAccepts(output);
}

// A disk that fills up while the copy is written: an error, and neither the copy nor its
// temporary file is left.
TEST(ExportBadInputTest, AFullDiskLeavesNothing) {
    QTemporaryDir dir;
    const QString input = test_paths::corpus("real/hyperref.pdf");
    const QString output = dir.filePath("out.pdf");
    FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.active());
    EXPECT_THROW(exportAnnotations(input, {ink(), freeText()}, {output}), PdfError);
    limit.lift();
    EXPECT_TRUE(file_helpers::entries(dir.path()).isEmpty());
}

} // namespace
