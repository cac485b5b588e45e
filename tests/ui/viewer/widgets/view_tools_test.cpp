#include "pdf/pdf_fixture.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/pdf_view_controller.h"
#include "ui/viewer/widgets/pdf_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A view on three written pages of text, the first at the top: its lines near the top of the
// view, blank paper below them.
class ViewToolsTest : public testing::Test {
protected:
    void SetUp() override {
        const QString path =
            pdf_fixture::write(dir.filePath(QStringLiteral("text.pdf")),
                               {pdf_fixture::textPage({QStringLiteral("alpha beta gamma"),
                                                       QStringLiteral("delta epsilon zeta")}),
                                pdf_fixture::textPage({QStringLiteral("page two")}),
                                pdf_fixture::textPage({QStringLiteral("page three")})});
        view.resize(800, 600);
        QSignalSpy opened(&view, &PdfView::documentOpened);
        view.openDocument(path, 1);
        ASSERT_TRUE(opened.wait(10000));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(QTest::qWaitFor([this] { return bool(view.contentLoader()->text(1)); }, 10000));
        text = view.contentLoader()->text(1);
        ASSERT_GT(view.verticalScrollBar()->maximum(), 200);
    }

    // On the left part of character `index` of page 1 (a selection from there takes it), in
    // viewport pixels.
    QPoint at(int index) const {
        const QRectF box = text->charBoxes()[index];
        const QPointF units(box.left() + box.width() / 4, box.center().y());
        return view.document()->page(1).unitsToView(units, view.pageRectInView(1)).toPoint();
    }
    int indexOf(const char* word) const { return int(text->text().indexOf(QLatin1String(word))); }
    // Blank paper on page 1, well below its lines.
    QPoint paper() const { return view.pageRectInView(1).center().toPoint() + QPoint(0, 100); }

    void drag(Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mousePress(view.viewport(), button, {}, from);
        QTest::mouseMove(view.viewport(), (from + to) / 2);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), button, {}, to);
    }

    QTemporaryDir dir;
    PdfViewController controller;
    PdfView view{&controller};
    std::shared_ptr<const PdfPageText> text;
};

} // namespace

// A drag from text selects it; a drag from blank paper moves the pages instead, keeps the
// selection and says where it lies now, so that its toolbar follows; a click drops it.
TEST_F(ViewToolsTest, TextTakesTheDragAndPaperMovesThePages) {
    QSignalSpy finished(&view, &PdfView::selectionFinished);
    drag(Qt::LeftButton, at(indexOf("beta")), at(indexOf("gamma") + 4));
    EXPECT_EQ(view.selectedText(), QStringLiteral("beta gamm"));
    ASSERT_EQ(finished.size(), 1);
    const QRect before = finished.last().first().toRect();

    const int scrolled = view.verticalScrollBar()->value();
    drag(Qt::LeftButton, paper(), paper() - QPoint(0, 80));
    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled + 80);
    EXPECT_EQ(view.selectedText(), QStringLiteral("beta gamm"));
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(finished.last().first().toRect(), before.translated(0, -80));

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(indexOf("delta")));
    EXPECT_TRUE(view.selection().isEmpty());
}

// The middle button moves the pages even from text, with a closed hand while it does, and
// leaves the selection alone.
TEST_F(ViewToolsTest, TheMiddleButtonMovesThePagesFromText) {
    view.selectBetween({1, text->charBoxes()[indexOf("delta")].center()},
                       {1, text->charBoxes()[indexOf("zeta")].center()});
    const QString selected = view.selectedText();
    ASSERT_FALSE(selected.isEmpty());
    const int scrolled = view.verticalScrollBar()->value();
    const QPoint from = at(indexOf("alpha"));
    QTest::mousePress(view.viewport(), Qt::MiddleButton, {}, from);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(view.viewport(), from - QPoint(0, 20));
    QTest::mouseMove(view.viewport(), from - QPoint(0, 60));
    QTest::mouseRelease(view.viewport(), Qt::MiddleButton, {}, from - QPoint(0, 60));
    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled + 60);
    EXPECT_NE(view.viewport()->cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(view.selectedText(), selected);
}

// A double click selects the word under it, and the release that ends it keeps the word.
TEST_F(ViewToolsTest, ADoubleClickSelectsAWord) {
    QSignalSpy finished(&view, &PdfView::selectionFinished);
    const QPoint word = at(indexOf("epsilon") + 2);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, word);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, word);
    EXPECT_EQ(view.selectedText(), QStringLiteral("epsilon"));
    EXPECT_FALSE(finished.isEmpty());
}
