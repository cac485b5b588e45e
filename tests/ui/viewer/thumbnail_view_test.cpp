#include "pdf/pdf_fixture.h"
#include "pdf/pdf_render_service.h"
#include "ui/overlay_canvas/drawing_document.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/thumbnail_list_model.h"
#include "ui/viewer/widgets/lsb/thumbnail_tile.h"
#include "ui/viewer/widgets/lsb/thumbnail_view.h"
#include "ui/viewer/widgets/pdf_view.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// In double page mode an odd page shares its row with the even page after it, so 3 and 4 both give
// {3, 4}. An odd last page stands alone, as 5 of 5 does, and a page outside 1 to pageCount
// highlights nothing.
TEST(ThumbnailHighlightTest, MarksThePageAndItsPartnerInTheSameRow) {
    struct Case {
        int page;
        bool doublePage;
        int pageCount;
        QList<int> expected;
    };
    const Case cases[] = {
        {7, false, 10, {7}},     {1, true, 10, {1, 2}}, {2, true, 10, {1, 2}},
        {3, true, 10, {3, 4}},   {4, true, 10, {3, 4}}, {5, true, 5, {5}},
        {10, true, 10, {9, 10}}, {0, false, 10, {}},    {11, false, 10, {}},
        {1, true, 1, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailListModel::highlightedPagesFor(c.page, c.doublePage, c.pageCount),
                  c.expected)
            << c.page << (c.doublePage ? " double" : " single") << " of " << c.pageCount;
}

// Stands where the reader's PDF view is and records where the controller sends it.
class RecordingView : public PdfViewController::View {
public:
    // Appends instead of overwriting, so a test comparing the whole list also notices a second,
    // unwanted jump.
    void goToPage(int pageNumber) override { pages << pageNumber; }
    void goToDestination(const PdfDestination&) override {}
    void setZoom(double, std::optional<QPointF>) override {}
    QList<double> zoomStops() const override { return {1.0}; }
    double fitWidthZoom() const override { return 1.0; }
    QList<int> pages;
};

// Members are destroyed in reverse order, and the tests depend on that order: _window, which has
// the reader and the thumbnail view as children, goes before _marker but after _view.
class ThumbnailViewTest : public ::testing::Test {
protected:
    // Stops short of reporting the document, so that a test can look at the panel while it is
    // still loading.
    void SetUp() override {
        auto book = std::make_shared<Book>();
        book->lastReadPage = 1;
        _reader = new ReaderViewModel(book, &_window);
        _reader->controller()->attach(&_view);
        _document = PdfDocument::open(test_paths::corpus(QStringLiteral("real/pgfmanual.pdf")));
        _service = std::make_unique<PdfRenderService>(_document);
        _thumbnails = new ThumbnailView(_reader, &_marker, &_window);
        _thumbnails->setGeometry(0, 0, 249, 700);
        _window.resize(249, 700);
        _window.show();
        // The tests sample painted pixels and wait for rows near the screen to be rendered, so the
        // window has to be really shown first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
    }

    // The reader lives until _window deletes it, which is after _view is gone, so the controller
    // has to let go of _view here.
    void TearDown() override { _reader->controller()->detach(&_view); }

    // Fills the list at once: the row count is right as soon as this returns, while the bitmaps
    // follow later. The controller gets a bare pointer to the service, which stays owned by the
    // fixture.
    void ready() { _reader->controller()->reportDocument(_document, _service.get()); }

    ThumbnailListModel* model() const { return _thumbnails->thumbnails(); }

    // Pages whose bitmap the list holds.
    QList<int> renderedPages() const {
        // Rows count from 0 and pages from 1. The list is built in row order, so its first entry
        // is the lowest rendered page.
        QList<int> pages;
        for (int row = 0; row < model()->rowCount(); ++row)
            if (!model()->index(row).data(ThumbnailListModel::ImageRole).value<QImage>().isNull())
                pages << row + 1;
        return pages;
    }

    // Declared before _window so that it outlives the thumbnail view, which is given its address.
    MarkerViewModel _marker;
    QWidget _window;
    RecordingView _view;
    ReaderViewModel* _reader;
    std::shared_ptr<PdfDocument> _document;
    std::unique_ptr<PdfRenderService> _service;
    ThumbnailView* _thumbnails;
};

// A thumbnail shows its page's strokes and markers as the page does, at the thumbnail's scale,
// and follows their edits.
TEST_F(ThumbnailViewTest, ShowsThePageAnnotationsAndFollowsTheirEdits) {
    // The spy is made before the load starts, and wait() accepts only a signal emitted after it is
    // called, so the archive has to finish loading in the event loop.
    QSignalSpy loaded(&_marker, &MarkerViewModel::changed);
    _marker.loadArchive(drawing_test::book(drawing_test::freshMd5()));
    ASSERT_TRUE(loaded.wait(10000));
    ready();
    // Sampling starts once page 1 has its bitmap, so the colours come from a drawn page and not
    // from an empty tile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderedPages().contains(1); }, 10000));
    const QSizeF pageSize = model()->index(0).data(ThumbnailListModel::PageSizeRole).toSizeF();
    // The page is fitted into the tile's box less one pixel on each side. The sampled point is
    // right only if this matches the area the tile paints in.
    const QRectF page = ThumbnailTile::pageIn(
        ThumbnailTile::boxIn(_thumbnails->visualRect(model()->index(0))).adjusted(1, 1, -1, -1),
        pageSize);
    // Where a point in page units lies on the thumbnail, and the colour there.
    const auto shownAt = [&](QPointF units) {
        // Scales each axis by its share of the page: on a page 600 units wide, x = 300 lands
        // halfway across the thumbnail.
        const QPointF at = page.topLeft() + QPointF(units.x() * page.width() / pageSize.width(),
                                                    units.y() * page.height() / pageSize.height());
        // grab() paints the viewport anew, so each poll sees the current marks and not an earlier
        // frame.
        return _thumbnails->viewport()->grab().toImage().pixelColor(at.toPoint());
    };
    // The limits leave room for blending at the edges of a stroke, while white paper still fails
    // on green and blue.
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; };
    // The middle of the stroke added below, which runs level from x = 100 to x = 500 at y = 60.
    const QPointF onStroke(300, 60);
    // Without this check, red already on the page could pass for the stroke.
    ASSERT_FALSE(red(shownAt(onStroke)));

    auto stroke = std::make_shared<Stroke>(QList<QPointF>{{100, 60}, {500, 60}}, 1,
                                           Paint{0xFFFF0000, PaintingStyle::stroke, 16},
                                           std::make_shared<Pen>());
    _marker.addStroke(stroke, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return red(shownAt(onStroke)); }, 5000));
    // A highlight in page space (y up) across the bottom of the page.
    auto marker = std::make_shared<Marker>();
    marker->pageNumber = 1;
    // Opposite corners of the highlight, whose centre (300, 100) is the point sampled below.
    marker->points = {{100, 120}, {500, 80}};
    marker->tool = std::make_shared<HighlightMarkerTool>();
    marker->paint = {0xFF00C000, PaintingStyle::fill, 1.0f};
    _marker.addMarker(marker);
    // Page 1 has been rendered by now, so its geometry is known and can turn page space into page
    // units. On an unturned page 800 points high with its origin at the corner, (300, 100) becomes
    // (300, 700).
    const PdfPageGeometry* geometry = _document->knownPage(1);
    ASSERT_TRUE(geometry);
    const QPointF onMarker = geometry->toPageUnits(QPointF(300, 100));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Compares the channels with each other, not with fixed levels, so green is recognised
            // however the highlight mixes with what lies under it. White or grey has equal
            // channels and fails.
            const QColor c = shownAt(onMarker);
            return c.green() > c.red() + 60 && c.green() > c.blue() + 60;
        },
        5000));

    // The page comes first here, while addStroke takes it last.
    _marker.removeStroke(1, stroke);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !red(shownAt(onStroke)); }, 5000));
    // Other pages show none of it.
    const QRectF second = ThumbnailTile::pageIn(
        ThumbnailTile::boxIn(_thumbnails->visualRect(model()->index(1))).adjusted(1, 1, -1, -1),
        pageSize);
    // The spot on page 2 that matches the highlight's centre on page 1, worked out as if both
    // pages had the same size.
    const QColor below = _thumbnails->viewport()->grab().toImage().pixelColor(
        (second.topLeft() + QPointF(onMarker.x() * second.width() / pageSize.width(),
                                    onMarker.y() * second.height() / pageSize.height()))
            .toPoint());
    EXPECT_FALSE(below.green() > below.red() + 60);
}

TEST_F(ThumbnailViewTest, OneRowPerPageOnceTheDocumentIsThere) {
    EXPECT_EQ(model()->rowCount(), 0) << "nothing while loading";
    ready();
    EXPECT_EQ(model()->rowCount(), _document->pageCount());
    EXPECT_EQ(model()->index(6).data().toString(), QStringLiteral("第 7 页"));
    // Each thumbnail is a button a screen reader can press.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(_thumbnails);
    ASSERT_EQ(list->childCount(), _document->pageCount());
    QAccessibleInterface* third = list->child(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->role(), QAccessible::Button);
    EXPECT_EQ(third->text(QAccessible::Name), QStringLiteral("第 3 页"));
    EXPECT_EQ(list->indexOfChild(third), 2);
    ASSERT_NE(third->actionInterface(), nullptr);
    // Pressing through the accessibility interface has to end in the same page jump as a mouse
    // click. Child 2 is page 3.
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(_view.pages, QList<int>{3});
}

TEST_F(ThumbnailViewTest, RendersOnlyRowsNearTheScreenAtTheBoxSize) {
    ready();
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderedPages().size() >= 3; }, 20000));
    // The upper bound below means something only when nothing more is on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->pendingCount() == 0; }, 20000));
    // Rows that fit, plus one for a partly visible row. With rows 256 high this is 700 / 256 + 1 =
    // 3, which allows 2 * 3 + 1 = 7 bitmaps.
    const int onScreen = 700 / ThumbnailTile::kRowHeight + 1;
    EXPECT_EQ(renderedPages().first(), 1);
    EXPECT_LE(renderedPages().size(), 2 * onScreen + 1) << "the screen and one screen ahead";
    const QImage first = model()->index(0).data(ThumbnailListModel::ImageRole).value<QImage>();
    const QSizeF box =
        ThumbnailTile::boxIn(QRect(0, 0, _thumbnails->viewport()->width(), 256)).size();
    // Bitmaps are measured in device pixels and the box in logical ones, so each limit is
    // multiplied by the ratio.
    const double dpr = _thumbnails->devicePixelRatioF();
    EXPECT_LE(first.width(), std::ceil(box.width() * dpr));
    EXPECT_LE(first.height(), std::ceil(box.height() * dpr));
    // The 2 is the one pixel inset at top and bottom, and the further 1 allows for rounding. Only
    // the height is held to a minimum, since a page touches its box in one direction unless their
    // proportions agree.
    EXPECT_GE(first.height(), std::floor((box.height() - 2) * dpr) - 1) << "fills its box";

    EXPECT_EQ(_service->cacheBytes(), model()->imageBytes()) << "the cache holds the rows";

    // Far down the list: the first rows are dropped, in the cache too, and the new ones rendered.
    _thumbnails->verticalScrollBar()->setValue(600 * ThumbnailTile::kRowHeight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderedPages().contains(601); }, 20000));
    EXPECT_FALSE(renderedPages().contains(1));
    // Row 600 is page 601. The band around it leaves room for rows rendered just before and after
    // the visible ones.
    for (int page : renderedPages())
        EXPECT_TRUE(page >= 590 && page <= 615) << page;
    // Both byte totals are compared once they have settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->pendingCount() == 0; }, 20000));
    EXPECT_EQ(_service->cacheBytes(), model()->imageBytes());
}

TEST_F(ThumbnailViewTest, PressingAThumbnailGoesThereAndOnlyTheHighlightFollows) {
    ready();
    // Made after ready(), so filling the list at the start is not counted.
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
    // Puts the top of row 6, page 7, 100 pixels below the top of the viewport.
    _thumbnails->verticalScrollBar()->setValue(6 * ThumbnailTile::kRowHeight - 100);
    QApplication::processEvents();
    const QRect seventh = _thumbnails->visualRect(model()->index(6));
    // A click outside the viewport would miss the thumbnail and make the next check fail for the
    // wrong reason.
    ASSERT_TRUE(_thumbnails->viewport()->rect().contains(seventh.center()));
    QTest::mouseClick(_thumbnails->viewport(), Qt::LeftButton, {}, seventh.center());
    EXPECT_EQ(_view.pages, QList<int>{7});

    struct Step {
        int page;
        bool doublePage;
        QList<int> highlighted;
    };
    // The second and third steps stay on page 8 and change only the mode, so the highlight has to
    // follow the mode as well as the page.
    const Step steps[] = {{7, false, {7}}, {8, false, {8}}, {8, true, {7, 8}}, {9, true, {9, 10}}};
    for (const Step& s : steps) {
        _reader->setDoublePageMode(s.doublePage);
        _reader->setCurrentPage(s.page);
        EXPECT_EQ(model()->highlightedPages(), s.highlighted) << s.page;
        // Covers every page highlighted in the steps and its neighbours, so a highlight left
        // behind by the step before is caught.
        for (int page = 5; page <= 11; ++page)
            EXPECT_EQ(model()->index(page - 1).data(ThumbnailListModel::HighlightedRole).toBool(),
                      s.highlighted.contains(page))
                << s.page << " row " << page;
    }
    EXPECT_EQ(resets.size(), 0) << "a page change does not rebuild the list";
    // The list scrolled for the current page, 9, and not for its partner, 10.
    EXPECT_EQ(_thumbnails->lastScrolledPage(), 9);
}

// A screen reader asks the list for its thumbnails as soon as the list names itself, which is
// before it has its model: the list and a thumbnail it handed out answer with nothing then.
TEST_F(ThumbnailViewTest, TheAccessibleListAnswersWithoutAModel) {
    ready();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(_thumbnails);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->childCount(), 0);
    // Fetched while the model is there and kept past its removal, to stand for a thumbnail already
    // handed out.
    QAccessibleInterface* first = list->child(0);
    ASSERT_NE(first, nullptr);
    _thumbnails->setModel(nullptr);
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_EQ(list->child(0), nullptr);
    EXPECT_FALSE(first->isValid());
    EXPECT_TRUE(first->text(QAccessible::Name).isEmpty());
}

TEST_F(ThumbnailViewTest, PagesOfDifferentSizesFitTheirBox) {
    const QRectF box(8, 8, 233, 200);
    // Wide and tall extremes make each side of the box the limit in turn: 2000 by 100 can be at
    // most 233 by 11.65 here, and 100 by 1000 at most 20 by 200.
    const QSizeF sizes[] = {{612, 792}, {792, 612}, {100, 1000}, {2000, 100}};
    for (const QSizeF& size : sizes) {
        const QRectF page = ThumbnailTile::pageIn(box, size);
        // The hundredth of a pixel absorbs floating point error.
        EXPECT_TRUE(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(page)) << size.width();
        EXPECT_NEAR(page.center().x(), box.center().x(), 0.01);
        EXPECT_NEAR(page.center().y(), box.center().y(), 0.01);
        EXPECT_NEAR(page.width() / page.height(), size.width() / size.height(), 0.01);
    }
}

// Opened right after the document, the panel lays pages out without reading the file on the UI
// thread: a page not read yet stands in with page 1's size, and takes its own when the reader has
// read them all; a thumbnail asked for at a stand-in's scale is rendered again to fit its box.
TEST(ThumbnailPageSizeTest, StandInsUntilTheReaderHasReadTheRealSizes) {
    QTemporaryDir dir;
    QList<pdf_fixture::Page> pages;
    for (int page = 1; page <= 20; ++page)
        pages << pdf_fixture::textPage({QStringLiteral("Page %1").arg(page)});
    // Indexes count from 0, so these are page 15, landscape, and page 18, narrow and tall.
    pages[14].size = {792, 612};
    pages[17].size = {300, 900};
    const QString path = pdf_fixture::write(dir.filePath("mixed.pdf"), pages);

    QWidget window;
    window.resize(1000, 700);
    auto book = std::make_shared<Book>();
    book->lastReadPage = 1;
    ReaderViewModel reader(book);
    PdfView view(reader.controller(), &window);
    view.setGeometry(250, 0, 750, 700);
    ThumbnailView* thumbnails = nullptr;
    struct AtOpening {
        QList<QSizeF> sizes;
        bool readAny = false;
    };
    std::optional<AtOpening> atOpening;
    QObject::connect(&view, &PdfView::documentOpened, [&] {
        thumbnails = new ThumbnailView(&reader, nullptr, &window);
        thumbnails->setGeometry(0, 0, 249, 700);
        thumbnails->show();
        // Brings page 15 to the top, so its bitmap is wanted while its size is still page 1's.
        thumbnails->verticalScrollBar()->setValue(14 * ThumbnailTile::kRowHeight);
        AtOpening at;
        const ThumbnailListModel* model = thumbnails->thumbnails();
        for (int row = 0; row < model->rowCount(); ++row)
            at.sizes << model->index(row).data(ThumbnailListModel::PageSizeRole).toSizeF();
        // Starts at page 10 because page 1, and perhaps those near it, are read for the reader's
        // own view.
        for (int page = 10; page <= 20; ++page)
            at.readAny = at.readAny || view.document()->knownPage(page);
        atOpening = at;
    });
    window.show();
    view.openDocument(path, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return atOpening.has_value(); }, 15000));
    ASSERT_EQ(atOpening->sizes.size(), 20);
    EXPECT_EQ(atOpening->sizes[14], QSizeF(612, 792)) << "page 1's size stands in";
    EXPECT_EQ(atOpening->sizes[17], QSizeF(612, 792));
    EXPECT_FALSE(atOpening->readAny) << "the panel read page sizes from the file";

    ThumbnailListModel* model = thumbnails->thumbnails();
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    const auto sizeOf = [&](int page) {
        return model->index(page - 1).data(ThumbnailListModel::PageSizeRole).toSizeF();
    };
    // A page's thumbnail reads its size too; the others wait for the reader's.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return reader.controller()->pageSizes()->isComplete(); }, 15000));
    EXPECT_EQ(sizeOf(18), QSizeF(300, 900));
    EXPECT_EQ(sizeOf(15), QSizeF(792, 612));
    // Page 16 really has page 1's size, so its value is the same before and after.
    EXPECT_EQ(sizeOf(16), QSizeF(612, 792));
    // The third argument of dataChanged is the list of changed roles.
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [](const QList<QVariant>& args) {
        return args[2].value<QList<int>>().contains(ThumbnailListModel::PageSizeRole);
    })) << "the tiles are told";

    const QSizeF box = ThumbnailTile::boxIn(
                           QRect(0, 0, thumbnails->viewport()->width(), ThumbnailTile::kRowHeight))
                           .adjusted(1, 1, -1, -1)
                           .size();
    const double dpr = thumbnails->devicePixelRatioF();
    const auto imageOf = [&](int page) {
        return model->index(page - 1).data(ThumbnailListModel::ImageRole).value<QImage>();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->pendingCount() == 0 && !imageOf(15).isNull(); },
                                20000));
    const QImage landscape = imageOf(15);
    EXPECT_GT(landscape.width(), landscape.height());
    EXPECT_LE(landscape.width(), std::ceil(box.width() * dpr)) << "fits its box";
    // Tells the second rendering from the first. In an area of 233 by 200, page 1's scale of 200 /
    // 792 would make page 15 only 200 wide, while its own scale of 233 / 792 fills the width.
    EXPECT_GE(landscape.width(), std::floor(box.width() * dpr) - 1) << "fills its box";
}

} // namespace
