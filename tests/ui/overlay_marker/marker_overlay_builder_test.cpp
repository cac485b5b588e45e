#include "ui/overlay_marker/marker_overlay_builder.h"
#include "ui/overlay_marker/marker_view_model.h"

#include "ui/common/app_theme.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"
#include "ui/overlay_marker/loaded_marker_model.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for the page of the PDF view: records the presses that reach it.
class PageStandIn : public QWidget {
public:
    QList<Qt::MouseButton> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses << event->button(); }
};

class MarkerOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        vm = loadedMarkerModel(QStringLiteral("fedcba9876543210fedcba9876543210"));
        doc = PdfDocument::open(pdf_fixture::write(
            dir.filePath("page.pdf"), {pdf_fixture::textPage({"First marked words", "Plain"})}));
        text = doc->pageText(1);
    }

    // Marks the characters [start, end) of the page's text.
    MarkerPtr mark(MarkerType kind, int start, int end) {
        vm->setSelectedRanges({PageTextRanges{1, text->text(), {{start, end}}, text}});
        vm->applyMark(kind);
        return vm->markers(1)->last();
    }

    // The page at half size, in a window of its own, with the marker layer over it.
    void show() {
        page.setGeometry(40, 40, 306, 396);
        layer = new MarkerOverlayBuilder(vm.get(), doc->page(1), &page);
        layer->setGeometry(page.rect());
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // A point of the page (page units) in the stand-in's pixels. Clicks go through its window,
    // which finds the widget under the pointer as a real click does.
    QPoint at(QPointF units) const { return (units * 0.5).toPoint(); }

    QTemporaryDir dir;
    std::unique_ptr<MarkerViewModel> vm;
    std::shared_ptr<PdfDocument> doc;
    std::shared_ptr<const PdfPageText> text;
    PageStandIn page;
    MarkerOverlayBuilder* layer = nullptr;
};

} // namespace

// Only secondary presses on a marker belong to the layer; everything else reaches the page.
TEST_F(MarkerOverlayTest, TakesOnlySecondaryPressesOnMarkers) {
    mark(MarkerType::highlight, 0, 5); // "First"
    show();
    const QPointF onMarker = text->charBoxes()[2].center();
    const QPointF offMarker = text->charBoxes()[8].center(); // "marked", not marked
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPointF where;
        bool reachesPage;
    };
    const Case cases[] = {
        {"primary on a marker", Qt::LeftButton, onMarker, true},
        {"middle on a marker", Qt::MiddleButton, onMarker, true},
        {"secondary on a marker", Qt::RightButton, onMarker, false},
        {"secondary beside it", Qt::RightButton, offMarker, true},
        {"primary beside it", Qt::LeftButton, offMarker, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.presses.clear();
        QTest::mouseClick(page.windowHandle(), c.button, {}, at(c.where));
        EXPECT_EQ(page.presses,
                  c.reachesPage ? QList<Qt::MouseButton>{c.button} : QList<Qt::MouseButton>{});
        EXPECT_EQ(bool(layer->markerMenu()), !c.reachesPage);
        delete layer->markerMenu();
    }
}

// The menu opens at the pointer; "删除注释" removes the marker, and undo brings it back.
TEST_F(MarkerOverlayTest, DeleteMenuOpensAtThePointerAndRemovesTheMarker) {
    const MarkerPtr marker = mark(MarkerType::underline, 6, 12); // "marked"
    show();
    ASSERT_EQ(layer->hitAreas().size(), 1);
    EXPECT_EQ(layer->hitAreas().first()->accessibleName(), QStringLiteral("下划线注释"));
    const QPoint click = at(text->charBoxes()[9].center());
    QTest::mouseClick(page.windowHandle(), Qt::RightButton, {}, click);
    QMenu* menu = layer->markerMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_LE((menu->pos() - page.mapToGlobal(click)).manhattanLength(), 2);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("删除注释"));

    menu->actions().first()->trigger();
    delete menu;
    EXPECT_FALSE(vm->markers(1));
    EXPECT_TRUE(layer->hitAreas().isEmpty());
    page.presses.clear();
    QTest::mouseClick(page.windowHandle(), Qt::RightButton, {}, click);
    EXPECT_EQ(page.presses, QList<Qt::MouseButton>{Qt::RightButton}); // nothing left to take it

    vm->undo();
    EXPECT_EQ(vm->markers(1)->first(), marker);
    EXPECT_EQ(layer->hitAreas().size(), 1);
}

// Of two markers over the same words the later one lies on top and takes the click.
TEST_F(MarkerOverlayTest, LaterMarkerTakesTheClick) {
    const MarkerPtr earlier = mark(MarkerType::highlight, 0, 12);
    const MarkerPtr later = mark(MarkerType::strikethrough, 6, 18);
    show();
    QTest::mouseClick(page.windowHandle(), Qt::RightButton, {}, at(text->charBoxes()[8].center()));
    ASSERT_TRUE(layer->markerMenu());
    layer->markerMenu()->actions().first()->trigger();
    EXPECT_EQ(*vm->markers(1), QList<MarkerPtr>{earlier});
}

// A marker read from a file may carry another page number than the page it is filed under; it
// is deleted from the page it is shown on.
TEST_F(MarkerOverlayTest, DeletesFromThePageItIsShownOn) {
    const MarkerPtr marker = mark(MarkerType::highlight, 0, 5);
    vm->archive()->markers.take(1, marker);
    marker->pageNumber = 5;
    vm->archive()->markers.append(1, marker);
    show();
    QTest::mouseClick(page.windowHandle(), Qt::RightButton, {}, at(text->charBoxes()[2].center()));
    ASSERT_TRUE(layer->markerMenu());
    layer->markerMenu()->actions().first()->trigger();
    EXPECT_FALSE(vm->markers(1));
}

// A marker on two lines has a target on each; from the keyboard the menu key opens the menu.
TEST_F(MarkerOverlayTest, EveryLineIsATargetAndTheMenuKeyOpensTheMenu) {
    mark(MarkerType::highlight, 6, int(text->text().size()));
    show();
    ASSERT_EQ(layer->hitAreas().size(), 2);
    QWidget* second = layer->hitAreas().last();
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Menu);
    ASSERT_TRUE(layer->markerMenu());
    EXPECT_TRUE(second->geometry().contains(page.mapFromGlobal(layer->markerMenu()->pos())));
}

// The menu is drawn in the theme's colours, dark in the dark theme.
TEST_F(MarkerOverlayTest, TheMenuTakesTheThemesColours) {
    mark(MarkerType::highlight, 0, 5);
    show();
    for (const ColorScheme* scheme : {&AppTheme::darkTheme, &AppTheme::lightTheme}) {
        AppTheme::apply(*scheme);
        QTest::mouseClick(page.windowHandle(), Qt::RightButton, {},
                          at(text->charBoxes()[2].center()));
        ASSERT_TRUE(layer->markerMenu());
        const QImage shown = layer->markerMenu()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.width() - 4, shown.height() / 2),
                  scheme->surfaceContainerLowest)
            << (scheme->dark ? "dark" : "light");
        layer->markerMenu()->close();
    }
}
