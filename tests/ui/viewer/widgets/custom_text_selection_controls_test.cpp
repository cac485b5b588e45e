/*
 * Exercises the toolbar that appears over selected PDF text, using a real view, a marker model and
 * mouse events. The fixture wires the view's selection signal to the model, opens a one-page PDF
 * and waits for its text; dragSelect() then makes the selection the tests act on. From there they
 * check the toolbar's placement, its presence in the accessibility tree, and what its buttons and
 * the shortcut keys do to markers, clipboard, selection and translator.
 */
#include "ui/viewer/widgets/custom_text_selection_controls.h"

#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"
#include "translation/controllers/translator_controller.h"
#include "ui/overlay_marker/loaded_marker_model.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/widgets/pdf_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Polls every 25 ms for up to 400 rounds, about 10 seconds, running the event loop between checks
// so pending work can finish. The check after the loop lets a condition met during the final wait
// still count.
bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 400 && !condition(); ++i)
        QTest::qWait(25);
    return condition();
}

class SelectionControlsTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        vm = loadedMarkerModel(QStringLiteral("abcdefabcdefabcdefabcdefabcdefab"));
        // A translation started here must not leave the machine.
        TranslatorController::_instance().setEnabledServices({});

        view.resize(700, 500);
        QObject::connect(&view, &PdfView::selectionChanged, vm.get(),
                         &MarkerViewModel::setSelectedRanges);
        controls = new CustomTextSelectionControls(&view, vm.get());
        // The spy must exist before the open call, or a signal sent during that call would be
        // missed.
        QSignalSpy opened(&view, &PdfView::documentOpened);
        view.openDocument(pdf_fixture::write(dir.filePath("page.pdf"),
                                             {pdf_fixture::textPage({"Select these words please",
                                                                     "and a second line"})}),
                          1);
        ASSERT_TRUE(opened.wait(10000));
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        // An opened document does not yet mean loaded page text. dragSelect() dereferences that
        // text, so the tests must not start before it is there.
        ASSERT_TRUE(waitFor([this] { return bool(view.contentLoader()->text(1)); }));
    }

    // Drags over "these words" with the mouse, as a reader does.
    void dragSelect() {
        // `start` is the index of the phrase's first letter and `end` that of the space after it,
        // so `end - 1` is its last letter. Counted within "Select these words please" they are 7,
        // 18 and 17.
        const auto text = view.contentLoader()->text(1);
        const int start = int(text->text().indexOf("these"));
        const int end = int(text->text().indexOf(" please"));
        const PdfPageGeometry& page = view.document()->page(1);
        const QRectF rect = view.pageRectInView(1);
        // The drag starts a little left of the first letter's centre and ends a little right of
        // the last one's, so that both letters fall inside it.
        const QPoint from =
            page.unitsToView(text->charBoxes()[start].center(), rect).toPoint() - QPoint(2, 0);
        const QPoint to =
            page.unitsToView(text->charBoxes()[end - 1].center(), rect).toPoint() + QPoint(3, 0);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), (from + to) / 2);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    }

    QTemporaryDir dir;
    std::unique_ptr<MarkerViewModel> vm;
    // Declared before the view, which takes its address; the view is therefore also destroyed
    // first.
    PdfViewController controller;
    PdfView view{&controller};
    CustomTextSelectionControls* controls = nullptr;
};

} // namespace

TEST_F(SelectionControlsTest, AppearsOverAFinishedSelectionWithItsFiveActions) {
    EXPECT_FALSE(controls->isVisible());
    dragSelect();
    ASSERT_EQ(view.selectedText(), QStringLiteral("these words"));
    EXPECT_TRUE(controls->isVisible());
    for (const char* label : {"高亮", "下划线", "删除线", "复制", "翻译"}) {
        QToolButton* b = controls->button(QString::fromUtf8(label));
        ASSERT_TRUE(b) << label;
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(label));
        EXPECT_TRUE(b->isVisible());
    }
    // Above the selection when there is room, below it otherwise.
    const QRect middle(200, 250, 100, 16);
    // Calling buildToolbar() directly tests the placement without a selection at that spot. The
    // second rectangle starts only 5 pixels from the top, which leaves no room above it.
    controls->buildToolbar(middle);
    EXPECT_LT(controls->geometry().bottom(), middle.top());
    const QRect top(200, 5, 100, 16);
    controls->buildToolbar(top);
    EXPECT_GT(controls->geometry().top(), top.bottom());
}

// The interface of `target` reached from `root` by walking down the tree as a screen reader does.
QAccessibleInterface* reachable(QAccessibleInterface* root, QObject* target) {
    // Skipping an invisible node with everything under it is what lets a null result mean "hidden
    // from a screen reader" even though the object still exists.
    if (!root || root->state().invisible)
        return nullptr;
    if (root->object() == target)
        return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* found = reachable(root->child(i), target))
            return found;
    return nullptr;
}

// A screen-reader user who selected text finds the toolbar and its buttons in the tree, and
// marks the text through it.
TEST_F(SelectionControlsTest, IsInTheAccessibilityTreeWhileShown) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&view);
    EXPECT_EQ(reachable(window, controls), nullptr);
    dragSelect();
    ASSERT_TRUE(controls->isVisible());
    ASSERT_NE(reachable(window, controls), nullptr);
    for (const char* label : {"高亮", "下划线", "删除线", "复制", "翻译"}) {
        QAccessibleInterface* b = reachable(window, controls->button(QString::fromUtf8(label)));
        ASSERT_NE(b, nullptr) << label;
        EXPECT_EQ(b->text(QAccessible::Name), QString::fromUtf8(label));
    }
    QAccessibleInterface* highlight = reachable(window, controls->button(QStringLiteral("高亮")));
    highlight->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press may take effect only once the event loop runs, so the marker is polled for instead
    // of read at once.
    ASSERT_TRUE(waitFor([&] { return vm->markers(1) && vm->markers(1)->size() == 1; }));
    EXPECT_EQ(vm->markers(1)->first()->tool->type(), MarkerType::highlight);
    EXPECT_EQ(reachable(window, controls), nullptr) << "gone from the tree once hidden";
}

// Each way to act on a selection, by its button or its key.
TEST_F(SelectionControlsTest, ActsOnTheSelection) {
    struct Case {
        const char* name;
        std::function<void(SelectionControlsTest&)> act;
        std::optional<MarkerType> marks;
        bool selectionStays;
        bool toolbarStays;
    };
    auto press = [](const char* label) {
        return [label](SelectionControlsTest& t) {
            QTest::mouseClick(t.controls->button(QString::fromUtf8(label)), Qt::LeftButton);
        };
    };
    // Keys go to the view and not to the toolbar, so these cases show the shortcuts working while
    // the view has the focus.
    auto key = [](QKeySequence sequence) {
        return [sequence](SelectionControlsTest& t) { QTest::keySequence(&t.view, sequence); };
    };
    // The last two values tell the outcomes apart: marking and the copy button keep the selection
    // but hide the toolbar, Ctrl+C keeps both, and Escape drops both.
    const Case cases[] = {
        {"highlight", press("高亮"), MarkerType::highlight, true, false},
        {"underline", press("下划线"), MarkerType::underline, true, false},
        {"strikethrough", press("删除线"), MarkerType::strikethrough, true, false},
        {"copy", press("复制"), std::nullopt, true, false},
        {"Ctrl+H", key(QKeySequence(Qt::CTRL | Qt::Key_H)), MarkerType::highlight, true, false},
        {"Ctrl+C", key(QKeySequence::Copy), std::nullopt, true, true},
        {"Escape", key(QKeySequence(Qt::Key_Escape)), std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so text copied by an earlier one cannot decide the clipboard
        // check at the end.
        QApplication::clipboard()->clear();
        dragSelect();
        ASSERT_TRUE(controls->isVisible());
        view.setFocus();
        // Read afresh in each round, so only this action's effect is compared: one more undo step
        // for a mark, none otherwise.
        const qsizetype before = vm->history().undoStack.size();
        c.act(*this);
        EXPECT_EQ(controls->isVisible(), c.toolbarStays);
        EXPECT_EQ(view.selection().isEmpty(), !c.selectionStays);
        EXPECT_EQ(vm->history().undoStack.size(), before + (c.marks ? 1 : 0));
        if (c.marks) {
            EXPECT_EQ(vm->markers(1)->last()->tool->type(), *c.marks);
            vm->undo(); // the next case marks the same words afresh
        }
        const bool copies = QString(c.name) == "copy" || QString(c.name) == "Ctrl+C";
        EXPECT_EQ(QApplication::clipboard()->text(),
                  copies ? QStringLiteral("these words") : QString());
    }
}

// "翻译" hands the text to the translator and asks for the translation panel.
TEST_F(SelectionControlsTest, TranslateHandsTheTextOnAndAsksForThePanel) {
    QSignalSpy wanted(controls, &CustomTextSelectionControls::translationRequested);
    dragSelect();
    QTest::mouseClick(controls->button(QStringLiteral("翻译")), Qt::LeftButton);
    EXPECT_EQ(wanted.size(), 1);
    EXPECT_EQ(TranslatorController::_instance().inputController()->toPlainText(),
              QStringLiteral("these words"));
    EXPECT_FALSE(controls->isVisible());
    EXPECT_TRUE(vm->archive()->markers.isEmpty());
}
