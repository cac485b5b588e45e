#include "ui/overlay_marker/marker_painter.h"
#include "ui/overlay_marker/marker_view_model.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"
#include "support/test_paths.h"
#include "ui/overlay_marker/loaded_marker_model.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

const QString kMd5 = QStringLiteral("0123456789abcdef0123456789abcdef");

std::unique_ptr<MarkerViewModel> loadedModel() {
    return loadedMarkerModel(kMd5);
}

std::shared_ptr<PdfDocument> openCorpus(const QString& name) {
    const QString path = test_paths::corpus("real/" + name);
    return QFile::exists(path) ? PdfDocument::open(path) : nullptr;
}

// The selection of `phrase` on a page, as a drag across it makes it.
PageTextRanges selectPhrase(const PdfDocument& doc, int page, const QString& phrase) {
    const auto text = doc.pageText(page);
    const int start = int(text->text().indexOf(phrase));
    EXPECT_GE(start, 0) << phrase.toStdString();
    return PageTextRanges{page, text->text(), {{start, start + int(phrase.size())}}, text};
}

// Whether the pixel is tinted (not white) at a point given in page units.
bool tinted(const QImage& image, QPointF pageUnits, double scale) {
    const QPoint p = (pageUnits * scale).toPoint();
    return image.pixel(p) != qRgb(255, 255, 255);
}

QImage paintPage(const MarkerViewModel& vm, const PdfPageGeometry& page, double scale) {
    QImage image((page.size * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintMarkers(vm, p, QRectF(QPointF(0, 0), page.size * scale), page);
    return image;
}

// The middle of the first character at or after `from` that has a box.
QPointF characterAt(const PdfPageText& text, int from) {
    for (int i = from; i < text.charBoxes().size(); ++i)
        if (!text.charBoxes()[i].isEmpty())
            return text.charBoxes()[i].center();
    return {};
}

MarkerPtr onlyMarker(const MarkerViewModel& vm, int page) {
    const QList<MarkerPtr>* list = vm.markers(page);
    return list && list->size() == 1 ? list->first() : nullptr;
}

} // namespace

// A selection over three pages of a real document: one marker per page, each with its rectangles
// at once (no page was ever painted), one notice and one history entry for the three; one undo
// takes them all off, one redo brings them all back.
TEST(MarkupTest, ApplyMarkOverThreePagesIsOneEditWithAMarkerPerPage) {
    const auto doc = openCorpus("hyperref.pdf");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    auto vm = loadedModel();
    const auto first = doc->pageText(3);
    const auto last = doc->pageText(5);
    vm->setSelectedRanges(selectText(PdfTextPoint{3, characterAt(*first, 10)},
                                     PdfTextPoint{5, characterAt(*last, 40)},
                                     [&](int n) { return doc->pageText(n); }));
    ASSERT_EQ(vm->selectedRanges().size(), 3);
    QSignalSpy changed(vm.get(), &MarkerViewModel::changed);
    vm->applyMark(MarkerType::underline);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(vm->archive()->markers.pages(), (QList<int>{3, 4, 5}));
    EXPECT_EQ(vm->history().undoStack.size(), 1);
    for (int page : {3, 4, 5}) {
        const MarkerPtr marker = onlyMarker(*vm, page);
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->pageNumber, page);
        // One rectangle per line, stored before any paint: a full page has many lines.
        EXPECT_GT(marker->points.size(), 2);
        EXPECT_EQ(marker->points.size() % 2, 0);
        EXPECT_TRUE(marker->textRanges);
    }
    // What the saver writes carries the rectangles of every page.
    ASSERT_TRUE(vm->flush());
    const Archive saved =
        Archive::fromText(file_helpers::read(ArchiveRepository::archivePath(kMd5)));
    for (int page : {3, 4, 5})
        EXPECT_EQ(saved.markers.list(page)->first()->points, onlyMarker(*vm, page)->points);

    const QList<MarkerPtr> made{onlyMarker(*vm, 3), onlyMarker(*vm, 4), onlyMarker(*vm, 5)};
    vm->undo();
    EXPECT_TRUE(vm->archive()->markers.isEmpty());
    EXPECT_FALSE(vm->canUndo());
    changed.clear();
    vm->redo();
    EXPECT_EQ(changed.size(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(onlyMarker(*vm, 3 + i), made[i]);
    EXPECT_FALSE(vm->canRedo());
    // The selection stays: a second application marks the pages again.
    vm->applyMark(MarkerType::highlight);
    EXPECT_EQ(vm->markers(3)->size(), 2);
    EXPECT_EQ(vm->history().undoStack.size(), 2);
}

// The same kind of mark over the same characters is stored once, also when the first one was
// read back from the file or made in another colour; one delete then clears the page. Another kind,
// or other characters, make a marker of their own.
TEST(MarkupTest, SameMarkOverTheSameCharactersIsNotAddedTwice) {
    const auto doc = openCorpus("hyperref.pdf");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    const PageTextRanges words = selectPhrase(*doc, 3, "Help macros for postprocessing");
    const PageTextRanges fewer = selectPhrase(*doc, 3, "Help macros for");
    const PageTextRanges otherPage = selectPhrase(*doc, 4, "hyperref");
    struct Case {
        const char* name;
        MarkerType first;
        bool readBack;    // the first marker as the archive file gives it back
        QRgb secondColor; // 0: the first one's
        MarkerType second;
        QList<PageTextRanges> secondSelection;
        int markersOnPage3;
        int markersOnPage4;
    };
    const Case cases[] = {
        {"same highlight", MarkerType::highlight, false, 0, MarkerType::highlight, {words}, 1, 0},
        {"same underline", MarkerType::underline, false, 0, MarkerType::underline, {words}, 1, 0},
        {"read back", MarkerType::highlight, true, 0, MarkerType::highlight, {words}, 1, 0},
        {"other colour",
         MarkerType::strikethrough,
         false,
         0xFF00AA00,
         MarkerType::strikethrough,
         {words},
         1,
         0},
        {"other kind", MarkerType::highlight, false, 0, MarkerType::underline, {words}, 2, 0},
        {"other characters", MarkerType::highlight, false, 0, MarkerType::highlight, {fewer}, 2, 0},
        {"one page new",
         MarkerType::highlight,
         false,
         0,
         MarkerType::highlight,
         {words, otherPage},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto vm = loadedModel();
        vm->setSelectedRanges({words});
        vm->applyMark(c.first);
        ASSERT_TRUE(onlyMarker(*vm, 3));
        if (c.readBack) {
            const MarkerPtr live = onlyMarker(*vm, 3);
            const MarkerPtr back = Marker::fromJson(live->toJson());
            ASSERT_FALSE(back->textRanges);
            vm->removeMarker(3, live);
            vm->addMarker(back);
        }
        if (c.secondColor)
            vm->setMarkupColor(c.second, c.secondColor);
        const qsizetype entries = vm->history().undoStack.size();
        vm->setSelectedRanges(c.secondSelection);
        vm->applyMark(c.second);
        const int onPage3 = vm->markers(3) ? int(vm->markers(3)->size()) : 0;
        const int onPage4 = vm->markers(4) ? int(vm->markers(4)->size()) : 0;
        EXPECT_EQ(onPage3, c.markersOnPage3);
        EXPECT_EQ(onPage4, c.markersOnPage4);
        // The markers a mark makes are one entry; a mark that makes none records nothing.
        const bool made = onPage3 + onPage4 > 1;
        EXPECT_EQ(vm->history().undoStack.size(), entries + (made ? 1 : 0));
        if (c.markersOnPage3 == 1) {
            vm->removeMarker(3, vm->markers(3)->first());
            EXPECT_FALSE(vm->markers(3));
        }
    }
}

// Selections that cover no character box make no marker, no history entry and no notice.
TEST(MarkupTest, SelectionsWithoutCharactersMakeNoMarker) {
    const auto doc = openCorpus("hyperref.pdf");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    auto vm = loadedModel();
    const auto text = doc->pageText(3);
    const int lineBreak = int(text->text().indexOf('\n'));
    ASSERT_GE(lineBreak, 0);
    const std::pair<const char*, QList<PageTextRanges>> cases[] = {
        {"no selection", {}},
        {"empty range", {PageTextRanges{3, text->text(), {{5, 5}}, text}}},
        {"only a line break",
         {PageTextRanges{3, text->text(), {{lineBreak, lineBreak + 1}}, text}}},
        {"range past the text",
         {PageTextRanges{3, text->text(), {{1 << 20, (1 << 20) + 9}}, text}}},
        {"page without text", {PageTextRanges{7, {}, {{0, 4}}, std::make_shared<PdfPageText>()}}},
        {"no text object", {PageTextRanges{3, text->text(), {{0, 4}}, nullptr}}},
    };
    for (const auto& [name, selection] : cases) {
        SCOPED_TRACE(name);
        vm->setSelectedRanges(selection);
        vm->applyMark(MarkerType::highlight);
        EXPECT_TRUE(vm->archive()->markers.isEmpty());
        EXPECT_FALSE(vm->canUndo());
    }
    vm->setSelectedRanges({});
    QSignalSpy changed(vm.get(), &MarkerViewModel::changed);
    vm->applyMark(MarkerType::strikethrough);
    EXPECT_TRUE(changed.isEmpty());
}

// The paint of a new marker per kind, whatever the alpha of the chosen colour.
TEST(MarkupTest, NewMarkersTakeThePaintOfTheirKind) {
    const auto doc = openCorpus("hyperref.pdf");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    struct Case {
        MarkerType kind;
        QRgb chosen;
        QRgb expected;
        PaintingStyle style;
        float width;
    };
    // 0.7 of 255 is 178.5, rounded half away from zero: 179 (0xB3).
    const Case cases[] = {
        {MarkerType::highlight, 0xFFFFEB3B, 0xB3FFEB3B, PaintingStyle::fill, 0.0f},
        {MarkerType::highlight, 0x204CAF50, 0xB34CAF50, PaintingStyle::fill, 0.0f},
        {MarkerType::highlight, 0x00000000, 0xB3000000, PaintingStyle::fill, 0.0f},
        {MarkerType::underline, 0x802196F3, 0x802196F3, PaintingStyle::stroke, 2.5f},
        {MarkerType::strikethrough, 0x40F44336, 0x40F44336, PaintingStyle::fill, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto vm = loadedModel();
        vm->setSelectedRanges({selectPhrase(*doc, 3, "Help macros for postprocessing")});
        vm->setMarkupColor(c.kind, c.chosen);
        vm->setMarkupWidth(c.kind, 2.5);
        vm->applyMark(c.kind);
        const MarkerPtr marker = onlyMarker(*vm, 3);
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->tool->type(), c.kind);
        EXPECT_EQ(marker->paint.color, c.expected);
        EXPECT_EQ(marker->paint.style, c.style);
        EXPECT_EQ(marker->paint.strokeWidth, c.width);
        EXPECT_EQ(PaintJson::toJson(marker->paint)["alpha"], qAlpha(c.expected));
    }
}

TEST(MarkupTest, SettingsChangesDoNotReachExistingMarkers) {
    const auto doc = openCorpus("hyperref.pdf");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    auto vm = loadedModel();
    vm->setSelectedRanges({selectPhrase(*doc, 3, "Help macros for postprocessing")});
    vm->setUnderlineStyle(UnderlineStyle::dotted);
    vm->applyMark(MarkerType::underline);
    const MarkerPtr before = vm->markers(3)->last();
    const Paint paint = before->paint;

    QSignalSpy changed(vm.get(), &MarkerViewModel::changed);
    vm->setMarkupColor(MarkerType::underline, 0xFF000000);
    vm->setUnderlineStyle(UnderlineStyle::wavy);
    EXPECT_EQ(changed.size(), 2);
    vm->setMarkupWidth(MarkerType::underline, 4.5);
    vm->setMarkupWidth(MarkerType::highlight, 3); // highlights have no width
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(vm->getMarkupWidth(MarkerType::underline), 4.5);
    EXPECT_EQ(vm->getMarkupWidth(MarkerType::highlight), 0.0);
    EXPECT_EQ(vm->highlighter().width, 0.8);

    EXPECT_EQ(before->paint, paint);
    EXPECT_EQ(static_cast<const UnderlineMarkerTool&>(*before->tool).style, UnderlineStyle::dotted);
    // Other characters: the same ones carry an underline already.
    vm->setSelectedRanges({selectPhrase(*doc, 3, "Help macros")});
    vm->applyMark(MarkerType::underline);
    ASSERT_EQ(vm->markers(3)->size(), 2);
    const MarkerPtr after = vm->markers(3)->last();
    EXPECT_EQ(after->paint.color, 0xFF000000u);
    EXPECT_EQ(after->paint.strokeWidth, 4.5f);
    EXPECT_EQ(static_cast<const UnderlineMarkerTool&>(*after->tool).style, UnderlineStyle::wavy);
}

TEST(MarkupTest, RemovingThePagesLastMarkerDropsThePage) {
    const auto doc = openCorpus("hyperref.pdf");
    if (!doc)
        GTEST_SKIP() << "corpus not found";
    auto vm = loadedModel();
    vm->setSelectedRanges({selectPhrase(*doc, 3, "Help macros for postprocessing")});
    vm->applyMark(MarkerType::strikethrough);
    const MarkerPtr marker = onlyMarker(*vm, 3);
    ASSERT_TRUE(marker);
    vm->undo();
    ASSERT_TRUE(vm->canRedo());

    // Not on the given page: nothing changes, nothing is recorded, redo stays possible.
    QSignalSpy changed(vm.get(), &MarkerViewModel::changed);
    vm->removeMarker(3, marker);
    vm->redo();
    changed.clear();
    vm->removeMarker(4, marker);
    vm->removeMarker(3, std::make_shared<Marker>(*marker)); // an equal copy is another marker
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(vm->history().undoStack.size(), 1);

    vm->removeMarker(3, marker);
    EXPECT_FALSE(vm->archive()->markers.contains(3));
    EXPECT_FALSE(vm->archive()->toJson()["markers"].contains("3"));
    EXPECT_EQ(vm->history().undoStack.last().type, DrawActionType::removeMarker);
    vm->undo();
    EXPECT_EQ(onlyMarker(*vm, 3), marker);
}

// ---- the underline path -------------------------------------------------------------------

namespace {

struct PathCase {
    const char* name;
    UnderlineStyle style;
    double width;
    std::function<void(const QPainterPath&)> check;
};

// The x ranges of the straight pieces of a path made of moveTo/lineTo pairs.
QList<std::pair<double, double>> segments(const QPainterPath& path) {
    QList<std::pair<double, double>> out;
    for (int i = 0; i + 1 < path.elementCount(); i += 2) {
        EXPECT_TRUE(path.elementAt(i).isMoveTo());
        EXPECT_TRUE(path.elementAt(i + 1).isLineTo());
        out.append({path.elementAt(i).x, path.elementAt(i + 1).x});
    }
    return out;
}

class UnderlinePathTest : public testing::TestWithParam<PathCase> {};

} // namespace

// From (10, 50): every style runs along y = 50 from x = 10.
TEST_P(UnderlinePathTest, FollowsItsStyle) {
    const PathCase& c = GetParam();
    const UnderlineMarkerTool tool(c.style);
    c.check(tool.getUnderlinePath(QPointF(10, 50), QPointF(10 + c.width, 50)));
}

INSTANTIATE_TEST_SUITE_P(
    Markup, UnderlinePathTest,
    testing::Values(
        PathCase{"solid", UnderlineStyle::solid, 30,
                 [](const QPainterPath& p) {
                     EXPECT_EQ(segments(p), (QList<std::pair<double, double>>{{10, 40}}));
                 }},
        PathCase{"dashed12", UnderlineStyle::dashed, 12,
                 [](const QPainterPath& p) {
                     EXPECT_EQ(segments(p), (QList<std::pair<double, double>>{{10, 15}, {20, 22}}));
                 }},
        PathCase{"dashed10", UnderlineStyle::dashed, 10,
                 [](const QPainterPath& p) {
                     EXPECT_EQ(segments(p), (QList<std::pair<double, double>>{{10, 15}}));
                 }},
        PathCase{"dotted8", UnderlineStyle::dotted, 8,
                 [](const QPainterPath& p) {
                     const QList<QPolygonF> dots = p.toSubpathPolygons();
                     ASSERT_EQ(dots.size(), 2);
                     for (int i = 0; i < 2; ++i) {
                         const QRectF box = dots[i].boundingRect();
                         EXPECT_NEAR(box.center().x(), 10 + 4 * i, 1e-6);
                         EXPECT_NEAR(box.center().y(), 50, 1e-6);
                         EXPECT_NEAR(box.width(), 2, 1e-6); // diameter 2
                     }
                 }},
        PathCase{"wavy14", UnderlineStyle::wavy, 14,
                 [](const QPainterPath& p) {
                     // Two full waves (each two quadratic pieces) and a tail: five curves, each
                     // stored as a cubic of three elements after the first point.
                     ASSERT_EQ(p.elementCount(), 1 + 5 * 3);
                     const QList<double> ends{13, 16, 19, 22, 24};
                     for (int k = 0; k < 5; ++k) {
                         const auto end = p.elementAt(3 + 3 * k);
                         EXPECT_NEAR(end.x, ends[k], 1e-9);
                         EXPECT_NEAR(end.y, 50, 1e-9);
                     }
                     // The quadratic control point of the tail, from its cubic form: 1 right of
                     // the tail's start and 2 up.
                     const QPointF start(p.elementAt(12).x, p.elementAt(12).y);
                     const QPointF c1(p.elementAt(13).x, p.elementAt(13).y);
                     const QPointF control = (3 * c1 - start) / 2;
                     EXPECT_NEAR(control.x(), 23, 1e-9);
                     EXPECT_NEAR(control.y(), 48, 1e-9);
                     // Starts upwards; the peaks lie 1 from the line.
                     EXPECT_LT(p.elementAt(1).y, 50);
                     EXPECT_NEAR(p.boundingRect().top(), 49, 1e-9);
                     EXPECT_NEAR(p.boundingRect().bottom(), 51, 1e-9);
                 }},
        PathCase{"emptyWidth", UnderlineStyle::dotted, 0,
                 [](const QPainterPath& p) { EXPECT_TRUE(p.isEmpty()); }},
        PathCase{"notANumber", UnderlineStyle::dashed, std::nan(""),
                 [](const QPainterPath& p) { EXPECT_TRUE(p.isEmpty()); }}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- drawing ------------------------------------------------------------------------------

namespace {

// A page of the test's own with text at known places.
class MarkupPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        vm = loadedModel();
    }

    std::shared_ptr<PdfDocument> write(const pdf_fixture::Page& page) {
        return PdfDocument::open(pdf_fixture::write(dir.filePath("page.pdf"), {page}));
    }

    QTemporaryDir dir;
    std::unique_ptr<MarkerViewModel> vm;
};

// The thickness of the line crossing the column at x, as the sum of its coverage.
double lineThickness(const QImage& image, int x) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        sum += (255 - qGray(image.pixel(x, y))) / 255.0;
    return sum;
}

} // namespace

// Lines are drawn in page units, so their width grows with the zoom: 0.8 at 200 % is 1.6 pixels.
TEST_F(MarkupPageTest, LineWidthsGrowWithTheZoom) {
    const auto doc = write(pdf_fixture::textPage({"Underline and strike this text"}));
    const auto text = doc->pageText(1);
    const PdfPageGeometry& page = doc->page(1);
    for (MarkerType kind : {MarkerType::underline, MarkerType::strikethrough}) {
        vm->setMarkupColor(kind, 0xFF000000);
        vm->setSelectedRanges({PageTextRanges{1, text->text(), {{0, 9}}, text}});
        vm->applyMark(kind);
        const QRectF box = *text->rangeBounds({0, 9});
        for (double scale : {1.0, 2.0, 3.5}) {
            SCOPED_TRACE(scale);
            const QImage image = paintPage(*vm, page, scale);
            EXPECT_NEAR(lineThickness(image, int(box.center().x() * scale)), 0.8 * scale, 0.15);
        }
        vm->undo();
    }
}

// A highlight over three lines of different lengths lights each line, not the margins beside
// the shorter lines nor the gaps between them.
TEST_F(MarkupPageTest, MultiLineHighlightIsDrawnPerLine) {
    const auto doc = write(pdf_fixture::textPage(
        {"Short", "A much longer line of text that reaches far to the right", "Middling line"}));
    const auto text = doc->pageText(1);
    ASSERT_EQ(text->lines().size(), 3);
    vm->setSelectedRanges(
        selectText(PdfTextPoint{1, text->charBoxes()[0].center()},
                   PdfTextPoint{1, text->charBoxes()[text->lines()[2].end - 1].center()},
                   [&](int) { return text; }));
    vm->applyMark(MarkerType::highlight);
    const MarkerPtr marker = onlyMarker(*vm, 1);
    ASSERT_TRUE(marker);
    ASSERT_EQ(marker->points.size(), 6);

    const double scale = 2;
    const QImage image = paintPage(*vm, doc->page(1), scale);
    const QRectF first = text->lines()[0].bounds;
    const QRectF second = text->lines()[1].bounds;
    const QRectF third = text->lines()[2].bounds;
    for (const QRectF& line : {first, second, third})
        EXPECT_TRUE(tinted(image, line.center(), scale));
    EXPECT_FALSE(tinted(image, QPointF(second.center().x(), first.center().y()), scale));
    EXPECT_FALSE(tinted(image, QPointF(second.right() - 5, third.center().y()), scale));
    EXPECT_FALSE(
        tinted(image, QPointF(first.left() + 2, (first.bottom() + second.top()) / 2), scale));
}

namespace {

// The largest difference of one colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

// The reader's cached painter draws what paintMarkers draws (up to the rounding of blending
// through an image), and follows every change of the
// markers and of the zoom.
TEST_F(MarkupPageTest, CachedPainterFollowsTheMarkersAndTheZoom) {
    const auto doc = write(pdf_fixture::textPage({"One line of text", "Another line here"}));
    const auto text = doc->pageText(1);
    const PdfPageGeometry& page = doc->page(1);
    MarkerPainter painter(vm.get());
    auto both = [&](double scale, QPointF at) {
        QImage direct(700, 900, QImage::Format_RGB32), cached(700, 900, QImage::Format_RGB32);
        direct.fill(Qt::white);
        cached.fill(Qt::white);
        const QRectF pageRect(at, page.size * scale);
        QPainter a(&direct);
        paintMarkers(*vm, a, pageRect, page);
        a.end();
        QPainter b(&cached);
        painter.paint(b, pageRect, page);
        b.end();
        return std::make_pair(direct, cached);
    };
    vm->setUnderlineStyle(UnderlineStyle::wavy);
    vm->setSelectedRanges({PageTextRanges{1, text->text(), {{0, 20}}, text}});
    vm->applyMark(MarkerType::underline);
    vm->applyMark(MarkerType::highlight);
    for (const auto& [scale, at] :
         {std::pair{1.0, QPointF(10, 10)}, std::pair{1.0, QPointF(10, 10)},
          std::pair{0.8, QPointF(20.5, 3.25)}}) {
        const auto [direct, cached] = both(scale, at);
        EXPECT_LE(largestDifference(direct, cached), 2) << scale;
    }
    const QRectF words = *text->rangeBounds({0, 3});
    vm->removeMarker(1, vm->markers(1)->last());
    const auto [direct, cached] = both(0.8, QPointF(20.5, 3.25));
    EXPECT_LE(largestDifference(direct, cached), 2);
    EXPECT_FALSE(tinted(cached, words.center() + QPointF(20.5, 3.25) / 0.8, 0.8));
    vm->undo();
    EXPECT_TRUE(tinted(both(0.8, QPointF(20.5, 3.25)).second,
                       words.center() + QPointF(20.5, 3.25) / 0.8, 0.8));
}

namespace {

// The darkest channel value in the area, and the colour most of its pixels have.
struct AreaInk {
    int darkest = 255;
    QRgb paper = 0;
};

AreaInk inkIn(const QImage& image, const QRect& area) {
    AreaInk ink;
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            ink.darkest = std::min({ink.darkest, qRed(p), qGreen(p), qBlue(p)});
            ++counts[p & RGB_MASK];
        }
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ink.paper = it.key();
        }
    return ink;
}

} // namespace

// Text under a highlight stays as dark as it was (the highlight is multiplied into the rendered
// page, by the direct and the cached painter alike), while the paper around the letters takes the
// highlight's colour; a strikethrough over the same letters keeps its own colour.
TEST_F(MarkupPageTest, HighlightedTextStaysDark) {
    const auto doc = write(pdf_fixture::textPage({"Dark letters under ink"}));
    const auto text = doc->pageText(1);
    const PdfPageGeometry& page = doc->page(1);
    const double scale = 8; // letters many pixels thick
    const QImage rendered = doc->renderPage(1, scale);
    const TextRange words{0, 12}; // "Dark letters"
    const QRect area = QRectF(text->rangeBounds(words)->topLeft() * scale,
                              text->rangeBounds(words)->size() * scale)
                           .toAlignedRect() &
                       rendered.rect();
    const AreaInk plain = inkIn(rendered, area);
    ASSERT_LT(plain.darkest, 40);

    vm->setMarkupColor(MarkerType::highlight, 0xFFFFEB3B); // yellow
    vm->setSelectedRanges({PageTextRanges{1, text->text(), {words}, text}});
    vm->applyMark(MarkerType::highlight);
    MarkerPainter cachedPainter(vm.get());
    const struct {
        const char* name;
        std::function<void(QPainter&, const QRectF&)> paint;
    } painters[] = {
        {"direct", [&](QPainter& p, const QRectF& r) { paintMarkers(*vm, p, r, page); }},
        {"cached", [&](QPainter& p, const QRectF& r) { cachedPainter.paint(p, r, page); }},
    };
    // The rendered page with the markers painted over it.
    auto marked = [&](const auto& painter) {
        QImage image = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        painter.paint(p, QRectF(QPointF(0, 0), page.size * scale));
        p.end();
        return image;
    };
    // White paper multiplied by the colour at 70 %.
    auto onPaper = [](int channel) { return 255 - 0.7 * (255 - channel); };
    const QRgb expectedPaper = qRgb(255, int(onPaper(0xEB)), int(onPaper(0x3B)));
    for (const auto& painter : painters) {
        SCOPED_TRACE(painter.name);
        const AreaInk ink = inkIn(marked(painter), area);
        EXPECT_LE(ink.darkest, plain.darkest + 2);
        EXPECT_NEAR(qRed(ink.paper), qRed(expectedPaper), 3);
        EXPECT_NEAR(qGreen(ink.paper), qGreen(expectedPaper), 3);
        EXPECT_NEAR(qBlue(ink.paper), qBlue(expectedPaper), 3);
    }

    // A red strikethrough over the same letters stays red over their black.
    vm->setMarkupColor(MarkerType::strikethrough, 0xFFFF0000);
    vm->setMarkupWidth(MarkerType::strikethrough, 3);
    vm->applyMark(MarkerType::strikethrough);
    const QRectF first = text->charBoxes()[0]; // "D": black across its middle
    const QPoint middle =
        (QPointF(first.left() + first.width() * 0.2, first.center().y()) * scale).toPoint();
    ASSERT_LT(qGray(rendered.pixel(middle)), 60);
    for (const auto& painter : painters) {
        SCOPED_TRACE(painter.name);
        EXPECT_EQ(marked(painter).pixel(middle) & RGB_MASK, 0xFF0000u);
    }
}

// Rectangles read from a file: too few points, an odd last point, points off the page and
// absurd values draw nothing in the wrong place and never hang.
TEST_F(MarkupPageTest, StoredRectanglesAreCutToThePage) {
    const auto doc = write(pdf_fixture::textPage({"Some text"}));
    const PdfPageGeometry& page = doc->page(1); // 612 x 792, no rotation
    struct Case {
        const char* name;
        QList<QPointF> points;
        QList<QRectF> expected; // page units
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"one point", {{10, 700}}, {}},
        {"odd last point", {{10, 700}, {110, 690}, {5, 5}}, {QRectF(10, 92, 100, 10)}},
        {"off the page", {{-500, 5000}, {-400, 4000}}, {}},
        {"partly off", {{-50, 792}, {50, 780}}, {QRectF(0, 0, 50, 12)}},
        {"corners swapped", {{110, 690}, {10, 700}}, {QRectF(10, 92, 100, 10)}},
        {"absurd", {{-1e300, 1e300}, {1e300, -1e300}}, {QRectF(0, 0, 612, 792)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto tool :
             {std::shared_ptr<MarkerTool>(std::make_shared<HighlightMarkerTool>()),
              std::shared_ptr<MarkerTool>(
                  std::make_shared<UnderlineMarkerTool>(UnderlineStyle::dotted)),
              std::shared_ptr<MarkerTool>(std::make_shared<StrikethroughMarkerTool>())}) {
            auto marker = std::make_shared<Marker>();
            marker->pageNumber = 1;
            marker->points = c.points;
            marker->tool = tool;
            marker->paint = {0xFF000000, PaintingStyle::stroke, 1.0f};
            EXPECT_EQ(markerRectsInPageUnits(*marker, page), c.expected);
            vm->addMarker(marker);
            // Drawn into a page placed inside a larger canvas: nothing lands outside the page.
            QImage image(800, 1000, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            const QRectF pageRect(QPointF(50, 50), page.size);
            paintMarkers(*vm, p, pageRect, page);
            p.end();
            const QRect outside = pageRect.adjusted(-2, -2, 2, 2).toAlignedRect();
            for (int y = 0; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3)
                    if (!outside.contains(x, y)) {
                        ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
                    }
            vm->undo();
        }
    }
}

// ---- stored rectangles on turned and cropped pages -------------------------------------------

namespace {

struct PlacementCase {
    const char* name;
    int rotate;    // qpdf turn of a real page, or the fixture page's /Rotate
    bool realPage; // hyperref.pdf page 3, else a page of the test's own with a crop box
};

class MarkerPlacementTest : public testing::TestWithParam<PlacementCase> {};

} // namespace

// A highlight made on the page, written to the archive file and read back, is drawn exactly
// where the live one was, over the selected words, on every turn of the page and with a crop box
// that does not start at 0.
TEST_P(MarkerPlacementTest, ReadBackHighlightIsDrawnWhereItWasMade) {
    const PlacementCase& c = GetParam();
    QTemporaryDir dir;
    QString path;
    QString phrase;
    if (c.realPage) {
        const QString source = test_paths::corpus("real/hyperref.pdf");
        if (!QFile::exists(source) || !pdf_fixture::hasQpdf())
            GTEST_SKIP() << "corpus or qpdf not found";
        path = pdf_fixture::turnedPage(source, 3, c.rotate, dir.filePath("turned.pdf"));
        ASSERT_FALSE(path.isEmpty());
        phrase = "Help macros for postprocessing";
    } else {
        pdf_fixture::Page page = pdf_fixture::textPage({"Cropped page text", "second line"});
        page.cropBox = QRectF(QPointF(50, 100), QPointF(550, 750));
        page.rotate = c.rotate;
        path = pdf_fixture::write(dir.filePath("cropped.pdf"), {page});
        phrase = "page text";
    }
    const auto doc = PdfDocument::open(path);
    auto vm = loadedModel();
    const PageTextRanges selected = selectPhrase(*doc, 1, phrase);
    vm->setSelectedRanges({selected});
    vm->applyMark(MarkerType::highlight);
    const MarkerPtr live = onlyMarker(*vm, 1);
    ASSERT_TRUE(live);
    const PdfPageGeometry& page = doc->page(1);
    const QList<QRectF> words = selected.text->rangeRects(selected.ranges.first());
    ASSERT_EQ(words.size(), 1);

    const QImage liveImage = paintPage(*vm, page, 1.5);
    ASSERT_TRUE(vm->flush());
    const Archive saved =
        Archive::fromText(file_helpers::read(ArchiveRepository::archivePath(kMd5)));
    const MarkerPtr readBack = saved.markers.list(1)->first();
    EXPECT_FALSE(readBack->textRanges);
    const QList<QRectF> rects = markerRectsInPageUnits(*readBack, page);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_NEAR(rects[0].left(), words[0].left(), 1e-6);
    EXPECT_NEAR(rects[0].top(), words[0].top(), 1e-6);
    EXPECT_NEAR(rects[0].right(), words[0].right(), 1e-6);
    EXPECT_NEAR(rects[0].bottom(), words[0].bottom(), 1e-6);

    // The read-back marker alone, drawn by a fresh model: the same pixels.
    vm->removeMarker(1, live);
    vm->addMarker(readBack);
    const QImage readImage = paintPage(*vm, page, 1.5);
    EXPECT_EQ(readImage, liveImage);
    EXPECT_TRUE(tinted(readImage, words[0].center(), 1.5));
    // Beside the words, across the line (which runs down the page when it is turned).
    const QRectF& w = words[0];
    const QPointF beside =
        w.width() > w.height() ? QPointF(0, w.height() * 2) : QPointF(w.width() * 2, 0);
    const QPointF away = w.center() + (w.center().y() + beside.y() < page.size.height() &&
                                               w.center().x() + beside.x() < page.size.width()
                                           ? beside
                                           : -beside);
    EXPECT_FALSE(tinted(readImage, away, 1.5));
}

INSTANTIATE_TEST_SUITE_P(
    Markup, MarkerPlacementTest,
    testing::Values(PlacementCase{"real0", 0, true}, PlacementCase{"real90", 90, true},
                    PlacementCase{"real180", 180, true}, PlacementCase{"real270", 270, true},
                    PlacementCase{"cropped0", 0, false}, PlacementCase{"cropped90", 90, false},
                    PlacementCase{"cropped270", 270, false}),
    [](const auto& test) { return std::string(test.param.name); });
