#include "support/written_pdf.h"
#include "ui/pdftools/page_edit_grid.h"
#include "ui/pdftools/page_edit_screen.h"
#include "ui/pdftools/page_preview_card.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/page_edit_view_model.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"
#include "ui/pdftools/widget_driver.h"

#include "pdf/pdf_document.h"
#include "pdf/pdf_page_text.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

constexpr int kPages = 40;

class PageEditScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList texts;
        for (int page = 1; page <= kPages; ++page)
            texts << QStringLiteral("Seite %1").arg(page);
        source = dir.filePath("source.pdf");
        ASSERT_TRUE(written_pdf::withText(source, texts));
        _screen.resize(1100, 700);
        _screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_screen));
        PathChooserField::setPicker([this](QWidget*, PathChooserField::Mode, const QString&) {
            return QStringList{source};
        });
        WidgetDriver::click(_screen.selectedFile()->browseButton());
        PathChooserField::setPicker({});
        QApplication::processEvents();
    }

    PagePreviewCard* tile(int page) { return _screen.grid()->tile(page); }

    void clickTile(int page, Qt::KeyboardModifiers modifiers = {}) {
        PagePreviewCard* card = tile(page);
        ASSERT_NE(card, nullptr) << page;
        WidgetDriver::reveal(card);
        QTest::mouseClick(card, Qt::LeftButton, modifiers, card->rect().center());
        QApplication::processEvents();
    }

    // Types into a field as a person does, replacing what it holds.
    static void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QApplication::processEvents();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }

    // A point in `target`'s tile, in the coordinates of `dragged`'s tile (tiles are siblings).
    QPoint onTile(int dragged, int target, QPoint inTarget) {
        return inTarget + tile(target)->pos() - tile(dragged)->pos();
    }

    // Whether `first`'s tile is shown before `second`'s (reading order in the grid).
    bool shownBefore(int first, int second) {
        const QRect a = tile(first)->geometry(), b = tile(second)->geometry();
        return a.top() < b.top() || (a.top() == b.top() && a.left() < b.left());
    }

    QTemporaryDir dir;
    QString source;
    PageEditScreen _screen;
};

TEST_F(PageEditScreenTest, TilesAreThePagesRenderedOnlyInView) {
    ASSERT_NE(tile(kPages), nullptr);
    EXPECT_EQ(tile(kPages + 1), nullptr);
    EXPECT_EQ(_screen.orderField()->text(), "1-40");
    EXPECT_EQ(_screen.outputName()->text(), "source_已编辑.pdf");
    EXPECT_TRUE(_screen.startButton()->isEnabled());
    EXPECT_EQ(WidgetDriver::accessibleName(tile(7)), "第 7 页");
    EXPECT_TRUE(QTest::qWaitFor([&] { return tile(1)->hasImage(); }, 20000));
    EXPECT_FALSE(tile(kPages)->hasImage());
    // Scrolled to, the last tile gets its picture too.
    WidgetDriver::reveal(tile(kPages));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tile(kPages)->hasImage(); }, 20000));
}

TEST_F(PageEditScreenTest, ClicksSelectLikeAFileManager) {
    struct Step {
        int page;
        Qt::KeyboardModifiers modifiers;
        QList<int> selected; // source pages, in order
    };
    const Step steps[] = {
        {3, {}, {3}},
        {6, Qt::ShiftModifier, {3, 4, 5, 6}},
        {9, Qt::ControlModifier, {3, 4, 5, 6, 9}},
        {4, Qt::ControlModifier, {3, 5, 6, 9}},
        {2, Qt::ShiftModifier, {2, 3, 4}}, // from the last Ctrl click
        {3, {}, {3}},                      // a plain click on a selected page keeps it alone
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        clickTile(step.page, step.modifiers);
        QList<int> selected;
        for (int index : _screen.model()->selection())
            selected << _screen.model()->order()[index];
        EXPECT_EQ(selected, step.selected);
        for (int page = 1; page <= 10; ++page) {
            const bool chosen = step.selected.contains(page);
            EXPECT_EQ(tile(page)->isChecked(), chosen) << page;
            EXPECT_EQ(WidgetDriver::accessibleName(tile(page)),
                      QStringLiteral("第 %1 页").arg(page) + (chosen ? "，已选中" : ""));
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), tile(3));
    EXPECT_EQ(_screen.orderField()->text(), "1-40"); // selecting changes no page

    // A screen reader's press on a tile is a plain click.
    QAccessibleActionInterface* action =
        QAccessible::queryAccessibleInterface(tile(7))->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    // The button shows the press for a moment before it clicks.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return _screen.model()->selection() == QList<int>{6}; }, 20000));
    EXPECT_EQ(WidgetDriver::accessibleName(tile(7)), "第 7 页，已选中");
    EXPECT_FALSE(tile(3)->isChecked());
}

TEST_F(PageEditScreenTest, DraggingMovesTheSelectedPagesWhereTheyAreDropped) {
    clickTile(3);
    clickTile(4, Qt::ShiftModifier);
    // Pages 3 and 4 dragged by page 4 onto the left half of page 1: before it.
    WidgetDriver::reveal(tile(1));
    WidgetDriver::drag(tile(4), tile(4)->rect().center(),
                       onTile(4, 1, QPoint(tile(1)->width() / 4, 40)));
    EXPECT_EQ(_screen.orderField()->text(), "3-4,1-2,5-40");
    EXPECT_TRUE(shownBefore(4, 1));
    EXPECT_TRUE(shownBefore(2, 5));
    // An unselected page dragged alone onto the right half of page 6: after it.
    WidgetDriver::drag(tile(8), QPoint(20, 20),
                       onTile(8, 6, QPoint(tile(6)->width() * 3 / 4, tile(6)->height() / 2)));
    EXPECT_EQ(_screen.orderField()->text(), "3-4,1-2,5-6,8,7,9-40");
    EXPECT_TRUE(tile(8)->isChecked());
    EXPECT_FALSE(tile(3)->isChecked());
    EXPECT_TRUE(shownBefore(8, 7));
}

TEST_F(PageEditScreenTest, FieldsAndTilesFollowEachOther) {
    QLineEdit* order = _screen.orderField();
    QLineEdit* right = _screen.rotationField(90);
    QLineEdit* half = _screen.rotationField(180);

    type(order, "2,1,3-");
    EXPECT_TRUE(shownBefore(2, 1));
    EXPECT_FALSE(_screen.fieldError()->isVisible());
    type(order, "1-5");
    EXPECT_TRUE(tile(6)->isHidden());
    EXPECT_FALSE(tile(5)->isHidden());

    type(right, "2,4");
    EXPECT_EQ(tile(2)->rotation(), 90);
    EXPECT_EQ(WidgetDriver::accessibleName(tile(4)), "第 4 页，顺时针旋转 90°");
    type(half, "4");
    EXPECT_EQ(tile(4)->rotation(), 180);
    EXPECT_EQ(right->text(), "2"); // page 4 left the other angle's field

    // A field in error leaves the pages as they were and says why.
    type(right, "2,9");
    EXPECT_TRUE(_screen.fieldError()->isVisible());
    EXPECT_EQ(_screen.fieldError()->text(), "第 9 页已删除");
    EXPECT_EQ(tile(2)->rotation(), 90);
    type(order, "1-5,5");
    EXPECT_EQ(_screen.fieldError()->text(), "第 5 页出现了不止一次");
    EXPECT_FALSE(tile(5)->isHidden());

    // Acting on the tiles rewrites every field.
    clickTile(1);
    clickTile(5, Qt::ControlModifier);
    WidgetDriver::click(WidgetDriver::find<QPushButton>(&_screen, "向左旋转"));
    EXPECT_FALSE(_screen.fieldError()->isVisible());
    EXPECT_EQ(order->text(), "1-5");
    EXPECT_EQ(right->text(), "2");
    EXPECT_EQ(_screen.rotationField(270)->text(), "1,5");
    WidgetDriver::click(WidgetDriver::find<QPushButton>(&_screen, "删除"));
    EXPECT_EQ(order->text(), "2-4");
    EXPECT_EQ(_screen.rotationField(270)->text(), "");
    WidgetDriver::click(WidgetDriver::find<QPushButton>(&_screen, "还原"));
    EXPECT_EQ(order->text(), "1-40");
    EXPECT_EQ(right->text(), "");
    EXPECT_EQ(half->text(), "");
}

TEST_F(PageEditScreenTest, KeyboardSelectsTurnsMovesAndRemoves) {
    clickTile(1);
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString order, turnedRight, turnedLeft;
        int focused; // the source page whose tile has the focus
    };
    const Step steps[] = {
        {Qt::Key_Right, {}, "1-40", "", "", 2},
        {Qt::Key_Right, Qt::ShiftModifier, "1-40", "", "", 3}, // selects 2-3
        {Qt::Key_BracketRight, {}, "1-40", "2-3", "", 3},
        {Qt::Key_Right, Qt::ControlModifier, "1,4,2-3,5-40", "2-3", "", 3},
        {Qt::Key_Down, {}, "1,4,2-3,5-40", "2-3", "", 8},  // a row further: four places
        {Qt::Key_Space, {}, "1,4,2-3,5-40", "2-3", "", 8}, // adds 8 to the selection
        {Qt::Key_BracketLeft, {}, "1,4,2-3,5-40", "", "8", 8},
        {Qt::Key_Delete, {}, "1,4-7,9-40", "", "", 5}, // where the first removed page was
        {Qt::Key_Home, {}, "1,4-7,9-40", "", "", 1},
        {Qt::Key_Left, Qt::ControlModifier, "1,4-7,9-40", "", "", 1}, // at the start already
        {Qt::Key_End, {}, "1,4-7,9-40", "", "", 40},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        press(step.key, step.modifiers);
        EXPECT_EQ(_screen.orderField()->text(), step.order);
        EXPECT_EQ(_screen.rotationField(90)->text(), step.turnedRight);
        EXPECT_EQ(_screen.rotationField(270)->text(), step.turnedLeft);
        EXPECT_EQ(QApplication::focusWidget(), tile(step.focused));
    }
    // Only the current tile is on the Tab chain, so Tab leaves the grid in one step.
    int focusable = 0;
    for (int page = 1; page <= kPages; ++page)
        focusable += tile(page)->focusPolicy() & Qt::TabFocus ? 1 : 0;
    EXPECT_EQ(focusable, 1);
}

TEST_F(PageEditScreenTest, RemovingEveryPageIsRefused) {
    clickTile(1);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(_screen.model()->selection().size(), kPages);
    press(Qt::Key_Delete);
    EXPECT_EQ(_screen.orderField()->text(), "1-40");
    EXPECT_EQ(_screen.resultBar()->message(), "不能删除所有页面");
}

TEST_F(PageEditScreenTest, WritesThePagesAsTheTilesShowThem) {
    // Page 3 first, page 2 removed, page 1 turned right, page 4 half a turn: by tiles and fields.
    clickTile(3);
    WidgetDriver::drag(tile(3), tile(3)->rect().center(),
                       onTile(3, 1, QPoint(10, tile(1)->height() / 2)));
    clickTile(2);
    WidgetDriver::click(WidgetDriver::find<QPushButton>(&_screen, "删除"));
    clickTile(1);
    WidgetDriver::click(WidgetDriver::find<QPushButton>(&_screen, "向右旋转"));
    type(_screen.rotationField(180), "4");
    type(_screen.orderField(), "3,1,4-6");
    ASSERT_FALSE(_screen.fieldError()->isVisible());

    QSignalSpy finished(_screen.runner(), &PdfToolRunner::finished);
    WidgetDriver::click(_screen.startButton());
    // A small job may be done before the click returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000))
        << _screen.resultBar()->message().toStdString();
    ASSERT_TRUE(finished.last().at(0).toBool()) << finished.last().at(1).toString().toStdString();
    const QString written = dir.filePath("source_已编辑.pdf");
    EXPECT_EQ(_screen.resultBar()->files(), QStringList{written});

    const auto doc = PdfDocument::open(written);
    ASSERT_EQ(doc->pageCount(), 5);
    const int sourcePage[] = {3, 1, 4, 5, 6};
    const int rotation[] = {0, 90, 180, 0, 0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(doc->pageText(i + 1)->text().trimmed(),
                  QStringLiteral("Seite %1").arg(sourcePage[i]));
        EXPECT_EQ(doc->page(i + 1).rotation, rotation[i]);
    }
    // The source is read, never changed.
    EXPECT_EQ(PdfDocument::open(source)->pageCount(), kPages);
}

TEST_F(PageEditScreenTest, AFieldInErrorIsNotWritten) {
    type(_screen.orderField(), "1,1");
    WidgetDriver::click(_screen.startButton());
    EXPECT_FALSE(_screen.runner()->isRunning());
    EXPECT_EQ(_screen.resultBar()->message(), "第 1 页出现了不止一次");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("source_已编辑.pdf")));
}

} // namespace
