/*
 * Checks the page editing model without widgets. Each Case takes a fresh model of ten pages, runs
 * a few calls on it and compares its whole state, flattened to one line of text, so a side effect
 * on the order, turns, selection or current page fails the case too. A second table types text
 * into the order and rotation fields, starting from two turned pages, and also counts the changed
 * signals. Calls such as click and move take zero-based positions in the current order, while the
 * state line shows source page numbers from 1.
 */
#include "ui/pdftools/vm/page_edit_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <functional>

namespace {

using Model = PageEditViewModel;
constexpr auto ctrl = Qt::ControlModifier;
constexpr auto shift = Qt::ShiftModifier;

// The whole state in one line: the order, the turned pages, the selected pages (source
// numbers) and the current page.
std::string state(const Model& model) {
    QStringList selected;
    // The selection holds positions, so each is looked up in pages() to get its source page. With
    // the order 2-10,1 the positions 7, 8 and 9 print as 9,10,1.
    for (int index : model.selection())
        selected << QString::number(model.pages()[index].page);
    const int current = model.current();
    // The five strings fill %1 to %5 in one pass, which leaves %6 for the number. Source pages
    // start at 1, so 0 can stand for having no current page.
    return QStringLiteral("%1 | 90:%2 180:%3 270:%4 | sel:%5 | cur:%6")
        .arg(model.orderText(), model.rotationText(90), model.rotationText(180),
             model.rotationText(270), selected.join(','))
        .arg(current < 0 ? 0 : model.pages()[current].page)
        .toStdString();
}

struct Case {
    const char* name;
    std::function<void(Model&)> act; // on ten pages, page 1 current
    std::string expected;
};

// PrintToStringParamName builds the test's name from this output, so each name has to be unique
// within its suite and made of letters, digits or underscores.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class PageEditViewModelTest : public testing::TestWithParam<Case> {};

TEST_P(PageEditViewModelTest, EndsInTheExpectedState) {
    Model model;
    // Starts with pages 1 to 10 in order, nothing turned or selected, and page 1 current.
    model.reset(10);
    GetParam().act(model);
    EXPECT_EQ(state(model), GetParam().expected);
}

// Selection as in file managers; positions are indexes into the current order.
INSTANTIATE_TEST_SUITE_P(
    Selection, PageEditViewModelTest,
    testing::Values(Case{"PlainClickSelectsOne", [](Model& m) { m.click(2, {}); },
                         "1-10 | 90: 180: 270: | sel:3 | cur:3"},
                    Case{"PlainClickMovesTheSelection",
                         [](Model& m) {
                             m.click(2, {});
                             m.click(4, {});
                         },
                         "1-10 | 90: 180: 270: | sel:5 | cur:5"},
                    Case{"ShiftSelectsFromTheLastClick",
                         [](Model& m) {
                             m.click(2, {});
                             m.click(5, shift);
                             // The first Shift click selected positions 2 to 5. This one replaces
                             // that with 0 to 2, so pages 4 to 6 drop out again.
                             m.click(0, shift); // the range starts at the same place
                         },
                         "1-10 | 90: 180: 270: | sel:1,2,3 | cur:1"},
                    Case{"CtrlTogglesAndStartsTheNextRange",
                         [](Model& m) {
                             m.click(2, {});
                             m.click(5, ctrl);
                             // Takes page 3 out of the selection, yet still makes position 2 the
                             // start of the next range: Shift on 7 then selects pages 3 to 8, page
                             // 3 included.
                             m.click(2, ctrl);
                             m.click(7, shift);
                         },
                         "1-10 | 90: 180: 270: | sel:3,4,5,6,7,8 | cur:8"},
                    Case{"CtrlShiftAddsARange",
                         [](Model& m) {
                             m.click(1, {});
                             m.click(7, ctrl);
                             // Shift alone would replace the selection. With Ctrl the range from 7
                             // to 9 is added, and page 2 stays selected.
                             m.click(9, ctrl | shift);
                         },
                         "1-10 | 90: 180: 270: | sel:2,8,9,10 | cur:10"},
                    Case{"ArrowsMoveTheCurrentPageOnly",
                         [](Model& m) {
                             m.click(0, {});
                             // Without a modifier only the current page moves; page 1 stays
                             // selected although the focus ends on page 10.
                             m.setCurrent(4);
                             m.setCurrent(42); // held at the last page
                         },
                         "1-10 | 90: 180: 270: | sel:1 | cur:10"},
                    Case{"ShiftArrowsSelectFromWhereTheArrowsStarted",
                         [](Model& m) {
                             // Selects nothing but sets where the range starts, so the two Shift
                             // steps grow it from position 4 to 6, which is pages 5 to 7.
                             m.setCurrent(4);
                             m.setCurrent(5, shift);
                             m.setCurrent(6, shift);
                         },
                         "1-10 | 90: 180: 270: | sel:5,6,7 | cur:7"},
                    Case{"SpaceToggles",
                         [](Model& m) {
                             m.toggle(1);
                             m.toggle(3);
                             // Unselects page 2 again but leaves it current: toggling moves the
                             // current page whichever way the selection goes.
                             m.toggle(1);
                         },
                         "1-10 | 90: 180: 270: | sel:4 | cur:2"},
                    Case{"RangesFollowTheNewOrder",
                         [](Model& m) {
                             m.click(0, {});
                             m.move(10); // page 1 to the end
                             // After the move the order is 2-10,1, so position 7 is page 9 and
                             // position 9 is page 1.
                             m.click(7, {});
                             m.click(9, shift);
                         },
                         "2-10,1 | 90: 180: 270: | sel:9,10,1 | cur:1"},
                    Case{"ClicksOutsideThePagesChangeNothing",
                         [](Model& m) {
                             // The positions just outside 0 to 9. Neither the selection nor the
                             // current page may react.
                             m.click(-1, {});
                             m.click(10, ctrl);
                         },
                         "1-10 | 90: 180: 270: | sel: | cur:1"},
                    Case{"SelectAll", [](Model& m) { m.selectAll(); },
                         "1-10 | 90: 180: 270: | sel:1,2,3,4,5,6,7,8,9,10 | cur:1"}),
    testing::PrintToStringParamName());

// Rotating, removing and moving act on the selection, or on the current page without one.
INSTANTIATE_TEST_SUITE_P(
    Edits, PageEditViewModelTest,
    testing::Values(Case{"RotateTheCurrentPage", [](Model& m) { m.rotate(90); },
                         "1-10 | 90:1 180: 270: | sel: | cur:1"},
                    Case{"RotateLeftTwiceIsHalfATurn",
                         [](Model& m) {
                             m.click(1, {});
                             m.click(2, shift);
                             // A left turn from 0 gives 270 and the second gives 180, so both
                             // pages end in the 180 field and in no other.
                             m.rotate(-90);
                             m.rotate(-90);
                         },
                         "1-10 | 90: 180:2-3 270: | sel:2,3 | cur:3"},
                    Case{"FourTurnsAreNone",
                         [](Model& m) {
                             // Nothing is selected, so each turn acts on the current page 1. The
                             // fourth reaches 360, which counts as 0 and is listed in no field.
                             for (int i = 0; i < 4; ++i)
                                 m.rotate(90);
                         },
                         "1-10 | 90: 180: 270: | sel: | cur:1"},
                    Case{"RemoveKeepsTheKeyboardInPlace",
                         [](Model& m) {
                             m.click(1, {});
                             m.click(2, shift);
                             // Pages 2 and 3 leave positions 1 and 2. The current page becomes the
                             // one that moved up to position 1, page 4, and the selection is
                             // empty.
                             EXPECT_TRUE(m.remove());
                         },
                         "1,4-10 | 90: 180: 270: | sel: | cur:4"},
                    Case{"RemoveTheLastPage",
                         [](Model& m) {
                             m.click(9, {});
                             // No page follows the removed one, so the current page falls back to
                             // the new last page, 9.
                             EXPECT_TRUE(m.remove());
                         },
                         "1-9 | 90: 180: 270: | sel: | cur:9"},
                    Case{"RemovingEveryPageIsRefused",
                         [](Model& m) {
                             m.selectAll();
                             m.rotate(90);
                             // The refusal has to leave everything as it was, which is why the
                             // pages are turned first: turns and selection must both survive.
                             EXPECT_FALSE(m.remove());
                         },
                         "1-10 | 90:1-10 180: 270: | sel:1,2,3,4,5,6,7,8,9,10 | cur:1"},
                    Case{"MoveDownCountsTheSlotBeforeThePagesLeave",
                         [](Model& m) {
                             m.click(0, {});
                             m.click(1, shift);
                             // Slot 5 is the gap before page 6, counted while pages 1 and 2 are
                             // still in place. Counted after taking them out, it would put them
                             // behind page 7 instead.
                             m.move(5);
                         },
                         "3-5,1-2,6-10 | 90: 180: 270: | sel:1,2 | cur:2"},
                    Case{"MoveToTheStart",
                         [](Model& m) {
                             m.click(8, {});
                             m.click(9, shift);
                             m.move(0);
                         },
                         "9-10,1-8 | 90: 180: 270: | sel:9,10 | cur:10"},
                    Case{"MoveGathersScatteredPages",
                         [](Model& m) {
                             m.click(1, {});
                             m.click(4, ctrl);
                             // Slot 8 is the gap before page 9. Pages 2 and 5 land there side by
                             // side in their old relative order, and the pages between them close
                             // up.
                             m.move(8);
                         },
                         "1,3-4,6-8,2,5,9-10 | 90: 180: 270: | sel:2,5 | cur:5"},
                    Case{"DropOntoItselfChangesNothing",
                         [](Model& m) {
                             m.click(3, {});
                             // Page 4 is at position 3, so slots 4 and 3 are the gaps right behind
                             // and right before it. Both leave the order alone.
                             m.move(4);
                             m.move(3);
                         },
                         "1-10 | 90: 180: 270: | sel:4 | cur:4"},
                    Case{"MoveByStepsTheBlock",
                         [](Model& m) {
                             m.click(2, {});
                             m.click(3, shift);
                             // Pages 3 and 4 move as one block past a single neighbour per step:
                             // behind 5, behind 6, then back in front of 6.
                             m.moveBy(1);
                             m.moveBy(1);
                             m.moveBy(-1);
                         },
                         "1-2,5,3-4,6-10 | 90: 180: 270: | sel:3,4 | cur:4"},
                    Case{"MoveByStopsAtTheEnds",
                         [](Model& m) {
                             // With no selection the current page is the one to move. Page 1
                             // cannot go up and page 10 cannot go down, so neither call changes
                             // the order.
                             m.moveBy(-1);
                             m.setCurrent(9);
                             m.moveBy(1);
                         },
                         "1-10 | 90: 180: 270: | sel: | cur:10"},
                    Case{"TurnedPagesKeepTheirTurnWhenMoved",
                         [](Model& m) {
                             m.click(0, {});
                             // A turn belongs to the page, not to its position: page 1 is still
                             // listed under 270 once it is last.
                             m.rotate(270);
                             m.move(10);
                         },
                         "2-10,1 | 90: 180: 270:1 | sel:1 | cur:1"},
                    Case{"RestoreUndoesEverything",
                         [](Model& m) {
                             m.click(0, {});
                             m.rotate(90);
                             m.move(10);
                             m.click(3, {});
                             m.remove();
                             // Has to bring back the removed page 5 and the order, drop the turn
                             // of page 1, clear the selection and make page 1 current.
                             m.restore();
                         },
                         "1-10 | 90: 180: 270: | sel: | cur:1"}),
    testing::PrintToStringParamName());

// The typed fields: what each text does to the pages, or the error that leaves them as they were.
struct FieldCase {
    const char* name;
    int degrees; // 0 for the order field
    QString typed;
    std::string expected; // after the edit, from three pages turned: 2 by 90, 3 by 180
    // Empty when the text is accepted. Otherwise expected stays empty, as the state is compared
    // with the one before the edit.
    QString error;
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
    return out << c.name;
}

class PageEditFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(PageEditFieldTest, AppliesTheTextOrSaysWhy) {
    const FieldCase& c = GetParam();
    Model model;
    model.reset(10);
    model.click(1, {});
    model.rotate(90);
    model.click(2, {});
    model.rotate(180);
    // By now page 2 is turned by 90 and page 3 by 180, and page 3 is selected and current. The spy
    // below is made after these steps so that their signals are not counted.
    const std::string before = state(model);
    QSignalSpy changed(&model, &Model::changed);
    const QString error =
        c.degrees ? model.setRotationText(c.degrees, c.typed) : model.setOrderText(c.typed);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(state(model), c.error.isEmpty() ? c.expected : before);
    // One edit sends one signal however many pages it touches, and none when it ends where it
    // began, whether through an error or by typing the same order again.
    EXPECT_EQ(changed.count(), state(model) == before ? 0 : 1);
}

// A text gives the whole list of its field: typing 3 under 270 takes page 3 away from 180, and an
// empty text under 90 unturns page 2. An open range such as 4- runs to the last page.
INSTANTIATE_TEST_SUITE_P(
    Fields, PageEditFieldTest,
    testing::Values(
        FieldCase{
            "OrderReorders", 0, "3,1,2,4-", "3,1-2,4-10 | 90:2 180:3 270: | sel:3 | cur:3", {}},
        FieldCase{
            "PagesLeftOutAreRemoved", 0, "1,3,5-7", "1,3,5-7 | 90: 180:3 270: | sel:3 | cur:3", {}},
        FieldCase{"RemovingTheCurrentPageMovesTheKeyboard",
                  0,
                  "4-",
                  "4-10 | 90: 180: 270: | sel: | cur:4",
                  {}},
        FieldCase{
            "SameOrderChangesNothing", 0, "1-10", "1-10 | 90:2 180:3 270: | sel:3 | cur:3", {}},
        FieldCase{"RepeatedPage", 0, "1,2,2", {}, "第 2 页出现了不止一次"},
        FieldCase{"PageOutOfRange", 0, "1-12", {}, "页码超出范围: 12（共 10 页）"},
        FieldCase{"Unreadable", 0, "3-a", {}, "无法识别: 3-a"},
        FieldCase{"EmptyOrder", 0, " ", {}, "至少保留一页"},
        FieldCase{"RotationTurns", 90, "1,2,5", "1-10 | 90:1-2,5 180:3 270: | sel:3 | cur:3", {}},
        FieldCase{"RotationTakesAPageFromAnotherAngle",
                  270,
                  "3",
                  "1-10 | 90:2 180: 270:3 | sel:3 | cur:3",
                  {}},
        FieldCase{"EmptyRotationUnturns", 90, "", "1-10 | 90: 180:3 270: | sel:3 | cur:3", {}},
        FieldCase{"RotationOutOfRange", 180, "11", {}, "页码超出范围: 11（共 10 页）"}),
    testing::PrintToStringParamName());

TEST(PageEditViewModelFields, RemovedPagesCannotBeTurnedAndComeBackAsTheyWere) {
    Model model;
    model.reset(5);
    // No page is selected yet, so this turns the current page 1; the next call selects it.
    model.rotate(90);
    model.toggle(0);
    ASSERT_EQ(model.setOrderText("2-5"), "");
    // Page 1 exists in the document but is out of the order, so the answer is that it was removed,
    // not that it is out of range.
    EXPECT_EQ(model.setRotationText(180, "1"), "第 1 页已删除");
    ASSERT_EQ(model.setOrderText("1-5"), "");
    EXPECT_EQ(model.rotationText(90), "1");
    // Leaving page 1 out of the typed order did not forget its turn or its selection; both return
    // with it.
    EXPECT_EQ(model.selection(), QList<int>{0});
    EXPECT_EQ(model.pages(), (QList<pdftools::PageEdit>{{1, 90}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

} // namespace
