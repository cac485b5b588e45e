/*
 * Selects text with the mouse on turned or cropped pages, stores a highlight through the toolbar
 * and checks where it lies and where it takes clicks. Selection changes go from the view to the
 * marker model; the toolbar's button makes the marker, and an overlay on the page shows it. Text
 * boxes are in page units, so positions pass through the page's geometry into view pixels before
 * the mouse uses them, and stored markers are turned back into page units to be compared.
 */
#include "pdf/pdf_fixture.h"
#include "ui/overlay_marker/loaded_marker_model.h"
#include "ui/overlay_marker/marker_overlay_builder.h"
#include "ui/overlay_marker/marker_painter.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/widgets/custom_text_selection_controls.h"
#include "ui/viewer/widgets/pdf_view.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A reader's page view with its selection toolbar and marker layers, showing one turned or
// cropped page whole.
class TurnedPageSelectionTest : public testing::TestWithParam<pdf_fixture::TurnCase> {
protected:
    void SetUp() override {
        turned = pdf_fixture::writeTurnedText(GetParam(), dir.path());
        // An empty path means that the page could not be written, so the case is skipped and not
        // failed.
        if (turned.path.isEmpty())
            GTEST_SKIP() << "corpus or qpdf not found";
        vm = loadedMarkerModel(QStringLiteral("00112233445566778899aabbccddeeff"));
        view.resize(900, 900);
        QObject::connect(&view, &PdfView::selectionChanged, vm.get(),
                         &MarkerViewModel::setSelectedRanges);
        controls = new CustomTextSelectionControls(&view, vm.get());
        // Set before the document opens. The builder runs once a page needs its layer, when
        // view.document() is already there.
        view.addPageOverlay([this](int pageNumber, QWidget* parent) {
            return new MarkerOverlayBuilder(vm.get(), view.document()->page(pageNumber), parent);
        });
        QSignalSpy opened(&view, &PdfView::documentOpened);
        view.openDocument(turned.path, 1);
        ASSERT_TRUE(opened.wait(10000));
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        // The page's text is loaded in the background. Without it there would be no character
        // boxes to aim the mouse at.
        ASSERT_TRUE(QTest::qWaitFor([this] { return bool(view.contentLoader()->text(1)); }, 10000));
        text = view.contentLoader()->text(1);
        const QSizeF page = view.document()->page(1).size;
        // Takes the smaller of the two ratios so that both sides fit into 800 pixels: a page of
        // 400 by 800 units gets min(2, 1) = 1.
        view.setZoom(std::min(800 / page.width(), 800 / page.height()), std::nullopt);
        ASSERT_TRUE(QRectF(view.viewport()->rect()).contains(view.pageRectInView(1)));
    }

    // In view pixels, between the characters before and at `index` of one line.
    QPoint between(int index) const {
        // Takes the midpoint of two neighbouring box centres, which works in whichever direction
        // the line runs. `index` must be at least 1 and have a character of its own, since both
        // boxes are read.
        const QPointF units =
            (text->charBoxes()[index - 1].center() + text->charBoxes()[index].center()) / 2;
        return view.document()->page(1).unitsToView(units, view.pageRectInView(1)).toPoint();
    }

    // Drags with the mouse from the gap before `from` to the gap before `to`, as a reader does.
    void drag(int from, int to) {
        const QPoint a = between(from), b = between(to);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, a);
        // The stop halfway gives the view a move with the button held before the one that reaches
        // the end, as a real drag would.
        QTest::mouseMove(view.viewport(), (a + b) / 2);
        QTest::mouseMove(view.viewport(), b);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, b);
    }

    QTemporaryDir dir;
    std::unique_ptr<MarkerViewModel> vm;
    PdfViewController controller;
    PdfView view{&controller};
    CustomTextSelectionControls* controls = nullptr;
    std::shared_ptr<const PdfPageText> text;
    pdf_fixture::TurnedText turned;
};

} // namespace

// Dragging along a line and diagonally across lines selects their text and offers the toolbar;
// its highlight is stored where the words are, drawn there, and takes clicks there.
TEST_P(TurnedPageSelectionTest, DragSelectsAndHighlightLandsOnTheWords) {
    const QString& all = text->text();
    const int from = int(all.indexOf(turned.span.first));
    // The end is one past the last character, so `to - from` is the length of the expected text.
    const int to = int(all.indexOf(turned.span.second)) + int(turned.span.second.size());
    drag(from, to);
    EXPECT_EQ(view.selectedText().toStdString(), all.mid(from, to - from).toStdString());

    const int start = int(all.indexOf(turned.line));
    const int end = start + int(turned.line.size());
    // Drags backwards, from the end of the line to its start; the selected text must still come
    // out in reading order.
    drag(end, start);
    ASSERT_EQ(view.selectedText().toStdString(), turned.line.toStdString());
    ASSERT_TRUE(controls->isVisible());
    QTest::mouseClick(controls->button(QStringLiteral("高亮")), Qt::LeftButton);
    ASSERT_TRUE(vm->markers(1));
    ASSERT_EQ(vm->markers(1)->size(), 1);
    const MarkerPtr marker = vm->markers(1)->first();

    const PdfPageGeometry& page = view.document()->page(1);
    const QList<QRectF> words = text->rangeRects({start, end});
    ASSERT_EQ(words.size(), 1);
    // The marker's rectangles are turned back into page units, so the comparison does not depend
    // on the zoom or on view pixels.
    const QList<QRectF> stored = markerRectsInPageUnits(*marker, page);
    ASSERT_EQ(stored.size(), 1);
    for (const auto& [got, want] : {std::pair{stored[0].topLeft(), words[0].topLeft()},
                                    std::pair{stored[0].bottomRight(), words[0].bottomRight()}}) {
        EXPECT_NEAR(got.x(), want.x(), 1e-6);
        EXPECT_NEAR(got.y(), want.y(), 1e-6);
    }

    // The marker layer over the page takes a secondary click on the words, not one beside them.
    const QRectF w = page.unitsToView(words[0], view.pageRectInView(1));
    const QPointF across =
        w.width() > w.height() ? QPointF(0, w.height() * 1.5) : QPointF(w.width() * 1.5, 0);
    for (const auto& [where, onMarker] :
         {std::pair{w.center(), true}, std::pair{w.center() + across, false},
          std::pair{w.center() - across, false}}) {
        SCOPED_TRACE(onMarker ? "on the words" : "beside them");
        // Sent to the window and not to the viewport, so that Qt picks the widget under the point,
        // as it does for a real click. That brings the marker layer into play.
        QTest::mouseClick(view.windowHandle(), Qt::RightButton, {},
                          view.viewport()->mapTo(&view, where.toPoint()));
        QMenu* menu = nullptr;
        for (auto* layer : view.findChildren<MarkerOverlayBuilder*>())
            if (layer->markerMenu())
                menu = layer->markerMenu();
        EXPECT_EQ(bool(menu), onMarker);
        // Removes the menu before the next click is tried; deleting null, as after a click beside
        // the words, does nothing.
        delete menu;
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, TurnedPageSelectionTest,
                         testing::ValuesIn(pdf_fixture::kTurnCases),
                         [](const auto& test) { return std::string(test.param.name); });
