/*
 * Drives a ReaderScreen on a real PDF with synthetic mouse, wheel and key events and checks what
 * its page overlays make of them. Events go to the overlay of one page; results are read from the
 * archive in the marker view model, from the archive file, or from the pixels of a grabbed
 * overlay. A test must call open before it uses the fixture's accessors, since they go through the
 * screen created there. Events use overlay pixels and stored points use page units, so the tests
 * convert between them with the overlay's scale.
 */
#include "data/repositories/archive_repository.h"
#include "ui/overlay_canvas/drawing_overlay.h"
#include "ui/overlay_canvas/text_input_overlay.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/drawing_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/reader_screen.h"

#include "support/file_helpers.h"
#include "support/reader_layout.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

// Tests that read or write the archive file directly find it by this digest, so the book they open
// must carry the same one.
const QString kMd5 = QStringLiteral("abcdefabcdefabcdefabcdefabcdef01");

// The tests rely on the reader starting at lastReadPage: they ask for that page's overlay right
// after opening.
BookPtr manual(int page, const QString& md5 = kMd5) {
    auto book = std::make_shared<Book>();
    book->md5 = md5;
    book->name = QStringLiteral("pgfmanual.pdf");
    book->path = test_paths::corpus(QStringLiteral("real/pgfmanual.pdf"));
    book->lastReadPage = page;
    return book;
}

void send(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
    // In Qt a move event names no button of its own; the buttons held during it are passed
    // separately. A press or release names the left one.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // The event goes straight to the widget, with no search for what lies under the pointer.
    // Whether a real click would reach an overlay is therefore checked through
    // WA_TransparentForMouseEvents.
    QApplication::sendEvent(w, &event);
}

// Gives each test its own reader on an emptied documents directory, with helpers that send drags
// and read back the strokes.
class DrawingOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Most tests share one digest, so an archive left by an earlier test would add its strokes
        // to the next.
        file_helpers::freshDocumentsDir();
        reader_layout::useContinuousLayout();
    }

    // Returns once the reader has settled, so that positions and overlays hold still for the
    // events that follow.
    void open(const BookPtr& book) {
        _screen = std::make_unique<ReaderScreen>(book);
        _screen->resize(1000, 800);
        _screen->show();
        // A failed archive ends this wait as well as a loaded one, which lets the test of a bad
        // digest use the same helper.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return viewer()->document() &&
                       drawing()->archiveState() != DrawingViewModel::ArchiveState::loading;
            },
            20000));
        // The move to the last read page can outlast the loading, and overlays looked up before it
        // ends could belong to other pages.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer()->isNavigating(); }, 5000));
        QApplication::processEvents();
    }
    CustomPdfViewer* viewer() const { return _screen->pdfViewer(); }
    DrawingViewModel* drawing() const { return _screen->drawingViewModel(); }
    MarkerViewModel* marker() const { return _screen->markerViewModel(); }
    // Null when the page has no overlay at the moment, as after scrolling far away. Look the
    // overlay up again after a jump or zoom instead of keeping the pointer.
    DrawingOverlay* overlay(int page) const {
        for (DrawingOverlay* o : viewer()->viewport()->findChildren<DrawingOverlay*>())
            if (o->pageNumber() == page)
                return o;
        return nullptr;
    }
    // The list is a copy, empty when the page has none, but its elements are shared: a stroke
    // taken from it shows later changes to its points.
    QList<StrokePtr> strokes(int page) const {
        const QList<StrokePtr>* list = marker()->archive()->strokes.list(page);
        return list ? *list : QList<StrokePtr>();
    }
    // A drag through overlay positions, pressed at the first.
    void drag(DrawingOverlay* o, const QList<QPointF>& positions, bool release = true) {
        send(o, QEvent::MouseButtonPress, positions.first(), Qt::LeftButton);
        for (qsizetype i = 1; i < positions.size(); ++i)
            send(o, QEvent::MouseMove, positions[i], Qt::LeftButton);
        // Without the release the drag stays open, so a test can scroll, zoom or close the reader
        // in the middle of it.
        if (release)
            send(o, QEvent::MouseButtonRelease, positions.last(), Qt::NoButton);
    }
    // The same with the overlay painted after each event, as the screen shows it meanwhile.
    void dragShown(DrawingOverlay* o, const QList<QPointF>& positions) {
        send(o, QEvent::MouseButtonPress, positions.first(), Qt::LeftButton);
        o->repaint();
        for (qsizetype i = 1; i < positions.size(); ++i) {
            send(o, QEvent::MouseMove, positions[i], Qt::LeftButton);
            o->repaint();
        }
        send(o, QEvent::MouseButtonRelease, positions.last(), Qt::NoButton);
        o->repaint();
    }

    // Resetting it closes the reader, after which the tests read the saved archive file; the
    // accessors above must not be used from then on.
    std::unique_ptr<ReaderScreen> _screen;
};

TEST_F(DrawingOverlayTest, PenStrokeStartsAtThePointerDownInPageUnits) {
    open(manual(12));
    drawing()->switchTool(ToolType::pen);
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    ASSERT_FALSE(o->testAttribute(Qt::WA_TransparentForMouseEvents));
    const double scale = o->scale();
    // Four positions give three points: (101, 101) is only one pixel away from the press in each
    // direction, too little to count as a drag.
    drag(o, {{100, 100}, {101, 101}, {140, 120}, {200, 200}});
    const QList<StrokePtr> page = strokes(12);
    ASSERT_EQ(page.size(), 1);
    // The press position, not the one where the drag was recognised, starts the stroke; the
    // move within the drag distance adds no point.
    const QList<QPointF> expected = {QPointF(100, 100) / scale, QPointF(140, 120) / scale,
                                     QPointF(200, 200) / scale};
    ASSERT_EQ(page[0]->points.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(page[0]->points[i].x(), expected[i].x(), 1e-9);
        EXPECT_NEAR(page[0]->points[i].y(), expected[i].y(), 1e-9);
    }
    // The pen's width of 2 is in overlay pixels and is stored in page units: at a scale of 2 it
    // would be 1.
    EXPECT_FLOAT_EQ(page[0]->paint.strokeWidth, float(2 / scale));
    EXPECT_EQ(page[0]->paint.cap, Qt::RoundCap);
    // The stroke is saved: the archive file holds it after the tab closes.
    _screen.reset();
    const Archive saved =
        Archive::fromText(file_helpers::read(ArchiveRepository::archivePath(kMd5)));
    ASSERT_TRUE(saved.strokes.list(12));
    EXPECT_EQ(saved.strokes.list(12)->first()->points.size(), 3);
}

// A transparent overlay lets the mouse through to the viewer beneath. The pen makes it opaque to
// the mouse, hand mode transparent again, and choosing the lasso does not by itself undo hand
// mode.
TEST_F(DrawingOverlayTest, WithDrawingOffDragsReachThePageAndNoTool) {
    open(manual(12));
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->testAttribute(Qt::WA_TransparentForMouseEvents));
    drawing()->switchTool(ToolType::pen);
    EXPECT_FALSE(o->testAttribute(Qt::WA_TransparentForMouseEvents));
    drawing()->setHandMode(true);
    EXPECT_TRUE(o->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The lasso button turns drawing mode back on after its switch.
    drawing()->switchTool(ToolType::lasso);
    EXPECT_TRUE(o->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(DrawingOverlayTest, WheelScrollsAndCtrlWheelZoomsWhileDrawing) {
    open(manual(12));
    drawing()->switchTool(ToolType::pen);
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    const QPointF at(200, 200);
    const int before = viewer()->verticalScrollBar()->value();
    // An angle delta of -120 is one wheel notch towards the user, which moves the view down and so
    // raises the scroll bar's value.
    QWheelEvent scroll(at, o->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(o, &scroll);
    EXPECT_GT(viewer()->verticalScrollBar()->value(), before);
    const double zoom = viewer()->zoom();
    QWheelEvent zoomIn(at, o->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
    // Looked up again, since the scroll before it may have changed the overlays.
    QApplication::sendEvent(overlay(12), &zoomIn);
    // The zoom eases to its new scale.
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer()->zoom() > zoom; }, 5000));
}

// Pages that scroll into view during a stroke get overlays of their own; the stroke goes on,
// on the page where it started, and is stored whole.
TEST_F(DrawingOverlayTest, PageScrolledIntoViewDuringAStrokeKeepsIt) {
    open(manual(12));
    drawing()->switchTool(ToolType::marker);
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    const double scale = o->scale();
    // The button stays down after three points, so the scroll below happens in mid-stroke.
    drag(o, {{100, 100}, {150, 150}, {200, 150}}, false);
    const QList<DrawingOverlay*> before = viewer()->viewport()->findChildren<DrawingOverlay*>();
    viewer()->verticalScrollBar()->setValue(viewer()->verticalScrollBar()->value() + o->height());
    QApplication::processEvents();
    // If no overlay came or went, the scroll would not have put the stroke to the test.
    EXPECT_NE(viewer()->viewport()->findChildren<DrawingOverlay*>(), before);
    // The overlay under the drag must be the same object, as the remaining events are sent through
    // the old pointer.
    ASSERT_EQ(overlay(12), o);
    send(o, QEvent::MouseMove, {250, 180}, Qt::LeftButton);
    send(o, QEvent::MouseButtonRelease, {250, 180}, Qt::NoButton);
    const QList<StrokePtr> page = strokes(12);
    ASSERT_EQ(page.size(), 1);
    // Three points from the drag and one from the move after the scroll; the release at the same
    // place adds none.
    EXPECT_EQ(page[0]->points.size(), 4);
    EXPECT_NEAR(page[0]->points.last().x(), 250 / scale, 1e-9);
    EXPECT_EQ(page[0]->pageNumber, 12);
    EXPECT_EQ(strokes(13).size(), 0);
}

// A zoom or a closed tab in the middle of a drag keeps the stroke drawn so far, with finite
// numbers only.
TEST_F(DrawingOverlayTest, ZoomOrClosedTabMidDragKeepsTheStrokeSoFar) {
    open(manual(12));
    drawing()->switchTool(ToolType::pen);
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    drag(o, {{100, 100}, {150, 150}}, false);
    viewer()->setZoom(viewer()->zoom() * 1.5, std::nullopt);
    // The zoom has to end the drag by itself, as no release was sent; a positive scale shows that
    // the overlay is laid out again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return overlay(12) && overlay(12)->scale() > 0 && !overlay(12)->isDragging(); },
        3000));
    // These belong to a drag that is already over, so the stroke must keep its two points.
    send(overlay(12), QEvent::MouseMove, {300, 300}, Qt::LeftButton);
    send(overlay(12), QEvent::MouseButtonRelease, {300, 300}, Qt::NoButton);
    ASSERT_EQ(strokes(12).size(), 1);
    EXPECT_EQ(strokes(12)[0]->points.size(), 2);

    // This second stroke is still open when the reader is destroyed, so finding two in the file
    // shows that closing finishes and saves it.
    drag(overlay(12), {{100, 300}, {150, 350}, {160, 360}}, false);
    _screen.reset();
    const Archive saved =
        Archive::fromText(file_helpers::read(ArchiveRepository::archivePath(kMd5)));
    ASSERT_TRUE(saved.strokes.list(12));
    EXPECT_EQ(saved.strokes.list(12)->size(), 2);
    // A division by a scale of zero during the zoom or the closing would show up here as an
    // infinity or NaN.
    for (const StrokePtr& s : *saved.strokes.list(12))
        for (const QPointF& p : s->points)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

// An archive that could not be loaded keeps drawing off: nothing drawn would be kept.
TEST_F(DrawingOverlayTest, NoDrawingWithoutALoadedArchive) {
    // The document itself still opens; only the archive, which is looked up by the digest, fails
    // to load.
    open(manual(12, QStringLiteral("not a digest")));
    EXPECT_EQ(drawing()->archiveState(), DrawingViewModel::ArchiveState::failed);
    drawing()->switchTool(ToolType::pen);
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The editor opens on the page that took the click, with its text where the saved text will be
// drawn; a click elsewhere saves it there, and scrolling the page far away saves an open one.
TEST_F(DrawingOverlayTest, TextEditorBelongsToItsPageAndIsNeverDropped) {
    open(manual(12));
    drawing()->switchTool(ToolType::text);
    DrawingOverlay* page = overlay(12);
    ASSERT_TRUE(page);
    const double scale = page->scale();
    // A press and release at one place make a click, which opens the editor, and no drag.
    send(page, QEvent::MouseButtonPress, {150, 120}, Qt::LeftButton);
    send(page, QEvent::MouseButtonRelease, {150, 120}, Qt::NoButton);
    TextInputOverlay* editor = page->textEditor();
    ASSERT_TRUE(editor);
    // The editor's corner lies one pixel left of and above the click at (150, 120), while the
    // saved text starts at the click itself, as checked below.
    EXPECT_EQ(editor->pos(), QPoint(149, 119));
    EXPECT_EQ(editor->field()->accessibleName(), QStringLiteral("输入文字"));
    for (DrawingOverlay* other : viewer()->viewport()->findChildren<DrawingOverlay*>())
        if (other != page) {
            EXPECT_FALSE(other->textEditor());
        }
    QTest::keyClicks(editor->field(), QStringLiteral("first note"));

    // One click does two things: it saves the first note at its own place and opens a new editor
    // here.
    send(page, QEvent::MouseButtonPress, {300, 400}, Qt::LeftButton);
    send(page, QEvent::MouseButtonRelease, {300, 400}, Qt::NoButton);
    ASSERT_EQ(strokes(12).size(), 1);
    EXPECT_NEAR(strokes(12)[0]->points[0].x(), 150 / scale, 1e-9);
    EXPECT_NEAR(strokes(12)[0]->points[0].y(), 120 / scale, 1e-9);
    // Waits for the new editor to take the old one's place; typing too early could go into the
    // first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->textEditor() != editor; }, 1000));
    ASSERT_TRUE(page->textEditor());
    QTest::keyClicks(page->textEditor()->field(), QStringLiteral("second"));

    viewer()->goToPage(40);
    // From here on the page pointer must not be used, because its overlay is gone; the strokes are
    // read from the archive instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay(12); }, 5000));
    ASSERT_EQ(strokes(12).size(), 2);
    // The cast is unchecked and relies on this stroke having been made with the text tool.
    EXPECT_EQ(static_cast<const TextTool*>(strokes(12)[1]->tool.get())->text,
              QStringLiteral("second"));
    EXPECT_EQ(strokes(12)[1]->pageNumber, 12);
}

TEST_F(DrawingOverlayTest, EraserAndLassoWorkOnTheirPage) {
    open(manual(12));
    drawing()->switchTool(ToolType::pen);
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    drag(o, {{100, 100}, {150, 100}, {200, 100}});
    drag(o, {{100, 300}, {150, 300}, {200, 300}});
    ASSERT_EQ(strokes(12).size(), 2);

    drawing()->switchTool(ToolType::lasso);
    // Choosing the lasso is not enough to draw with it; the mode has to be turned on after the
    // switch.
    drawing()->setDrawingMode(true);
    // The loop runs from y 80 to 120 and so encloses the line at 100 but not the one at 300.
    drag(o, {{80, 80}, {220, 80}, {220, 120}, {80, 120}, {80, 81}});
    const StrokePtr top = strokes(12)[0];
    const QPointF before = top->points[0];
    // Starts on the selected line, so it moves the selection: from y 100 to 160 is 60 pixels, or
    // 60 / scale in page units.
    drag(o, {{150, 100}, {150, 130}, {150, 160}});
    EXPECT_NEAR(top->points[0].y() - before.y(), 60 / o->scale(), 1e-9);
    EXPECT_EQ(strokes(12)[1]->points[0], QPointF(100, 300) / o->scale());

    drawing()->switchTool(ToolType::eraser);
    // Runs along the second line. The whole stroke goes, though only its middle is touched, and
    // the moved one stays.
    drag(o, {{150, 300}, {160, 300}, {170, 300}});
    ASSERT_EQ(strokes(12).size(), 1);
    EXPECT_EQ(strokes(12)[0], top);
}

// How the overlay shows a point of the page: the pixel at the point's place in the overlay's own
// painting is the stroke's red.
bool redAt(const QImage& shown, QPointF viewPoint) {
    const QColor c = shown.pixelColor(viewPoint.toPoint());
    // The limits allow for some blending but reject an unpainted, transparent pixel and the blue
    // of the other stroke.
    return c.alpha() > 200 && c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

// Points along a polyline, every `step` page units.
QList<QPointF> along(const QList<QPointF>& points, double step) {
    QList<QPointF> out;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF d = points[i] - points[i - 1];
        // Rounds the count down, so the gaps are the step or a little more: a segment of 58.3
        // units with step 4 gives 14 parts of about 4.16. At least one part keeps the start of a
        // short or zero-length segment.
        const int n = std::max(1, int(std::hypot(d.x(), d.y()) / step));
        for (int k = 0; k < n; ++k)
            out << points[i - 1] + d * (double(k) / n);
    }
    // The parts leave out the end of their segment, so the final point is added here; the list
    // must not be empty.
    out << points.last();
    return out;
}

// Measures to samples about one unit apart, so the result can be slightly more than the true
// distance, which suits a coarse limit.
double distanceTo(const QList<QPointF>& polyline, QPointF p) {
    double best = 1e300;
    for (const QPointF& q : along(polyline, 1))
        best = std::min(best, std::hypot(q.x() - p.x(), q.y() - p.y()));
    return best;
}

// A book whose archive holds one pen stroke of a million points opens, and its page shows the
// stroke once its image, drawn off the UI thread, is there; the stroke is kept whole.
TEST_F(DrawingOverlayTest, MillionPointStrokeFromTheArchiveIsShown) {
    QList<QPointF> points;
    points.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        const double t = i / 1e6;
        // Two full sine waves from x 80 to 430, with y between 200 and 300; a tenth of the way
        // along, the point is about (115, 297.6).
        points << QPointF(80 + 350 * t, 250 + 50 * std::sin(t * 4 * M_PI));
    }
    Archive archive = Archive::create();
    archive.strokes.append(12, std::make_shared<Stroke>(points, 12,
                                                        Paint{0xFFFF0000, PaintingStyle::stroke, 6},
                                                        std::make_shared<Pen>()));
    // Must be written before the reader opens, since the archive is loaded then, and after SetUp
    // has emptied the directory.
    ASSERT_TRUE(file_helpers::write(ArchiveRepository::archivePath(kMd5), archive.toText()));
    open(manual(12));
    ASSERT_EQ(strokes(12).size(), 1);
    EXPECT_EQ(strokes(12)[0]->points.size(), 1'000'000);
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    const double scale = o->scale();
    // Waiting keeps the event loop running, so the finished image can reach the overlay between
    // two grabs.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage shown = o->grab().toImage();
            // Ten points spread over the stroke are enough to show that it is drawn along its
            // length.
            for (qsizetype i = 0; i < points.size(); i += 100'000)
                if (!redAt(shown, points[i] * scale))
                    return false;
            return true;
        },
        60000));
    // Exact equality: neither the trip through the archive's text nor the drawing may round or
    // thin out the points.
    EXPECT_EQ(strokes(12)[0]->points, points);
}

// One case for the parameterized test below.
struct LassoTransform {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // The drag in page units that transforms a selection framed by (100,100)-(200,160).
    QList<QPointF> drag;
};

class LassoTransformPixelsTest : public DrawingOverlayTest,
                                 public ::testing::WithParamInterface<LassoTransform> {};

// After a move, scale or rotation, whatever tool comes next, the page shows the stroke where the
// archive has it, and nothing where it was.
TEST_P(LassoTransformPixelsTest, PageShowsTheStrokeWhereTheArchiveHasItAfterAToolSwitch) {
    open(manual(12));
    DrawingOverlay* o = overlay(12);
    ASSERT_TRUE(o);
    const double scale = o->scale();
    // These points span exactly the frame (100,100)-(200,160) that the parameter drags are laid
    // out for.
    const QList<QPointF> before = {{100, 100}, {150, 130}, {200, 160}};
    auto stroke = std::make_shared<Stroke>(before, 12, Paint{0xFFFF0000, PaintingStyle::stroke, 6},
                                           std::make_shared<Pen>());
    marker()->addStroke(stroke, 12);
    // Another stroke on the page, drawn before the transformed one is.
    marker()->addStroke(std::make_shared<Stroke>(QList<QPointF>{{60, 400}, {300, 400}}, 12,
                                                 Paint{0xFF0000FF, PaintingStyle::stroke, 4},
                                                 std::make_shared<Pen>()),
                        12);
    drawing()->switchTool(ToolType::lasso);
    drawing()->setDrawingMode(true);
    QList<QPointF> outline;
    for (QPointF p :
         {QPointF(80, 80), QPointF(220, 80), QPointF(220, 180), QPointF(80, 180), QPointF(80, 81)})
        outline << p * scale;
    // Painting between the events lets the overlay show the selection at its intermediate places,
    // which must leave nothing behind later.
    dragShown(o, outline);
    QList<QPointF> transform;
    for (QPointF p : GetParam().drag)
        transform << p * scale;
    dragShown(o, transform);
    const QList<QPointF> after = stroke->points;
    // Had the drag missed the selection, the checks below would compare the stroke with itself and
    // prove nothing.
    ASSERT_NE(after, before);

    const std::pair<const char*, std::function<void()>> switches[] = {
        {"text", [&] { drawing()->switchTool(ToolType::text); }},
        {"hand", [&] { drawing()->setHandMode(true); }},
    };
    // Both switches run on the same reader, hand mode after the text tool, and neither may move
    // the stroke again.
    for (const auto& [name, switchAway] : switches) {
        SCOPED_TRACE(name);
        switchAway();
        QApplication::processEvents();
        ASSERT_EQ(strokes(12).size(), 2);
        EXPECT_EQ(stroke->points, after);
        bool shown = false;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage image = o->grab().toImage();
                // Set anew for each grab; otherwise one early miss would make the whole wait fail.
                shown = true;
                for (const QPointF& p : along(after, 4))
                    shown = shown && redAt(image, p * scale);
                return shown;
            },
            5000));
        const QImage image = o->grab().toImage();
        // Old places within 12 units of the new line are left out, as red may rightly be there: a
        // stroke 6 wide reaches 3 units to either side.
        for (const QPointF& p : along(before, 4))
            if (distanceTo(after, p) > 12) {
                EXPECT_FALSE(redAt(image, p * scale)) << p.x() << "," << p.y();
            }
    }
}

// The start of the drag picks the transform: (150,130) is inside the frame and moves it by
// (20,200), (200,160) is its lower right corner and scales it, and (150,70), 30 units above the
// middle of the top edge, rotates it.
INSTANTIATE_TEST_SUITE_P(
    Transforms, LassoTransformPixelsTest,
    ::testing::Values(LassoTransform{"move", {{150, 130}, {150, 180}, {170, 330}}},
                      LassoTransform{"scale", {{200, 160}, {250, 200}, {320, 260}}},
                      LassoTransform{"rotate", {{150, 70}, {220, 90}, {260, 130}}}),
    [](const ::testing::TestParamInfo<LassoTransform>& test) { return test.param.name; });

} // namespace
