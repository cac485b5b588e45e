/*
 * Runs the merge and extract screens at the size a tab gives them and checks that a finished run
 * neither enlarges the screen nor cuts off its result. Each Case builds a screen that is ready to
 * start and hands out its result bar, runner and start button, so one loop can drive two unrelated
 * classes. The loop confirms the size, starts the run, waits for the runner's finished signal and
 * then polls until both result buttons are whole in view.
 */
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/tool_fixtures.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"
#include "ui/pdftools/widget_driver.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The size a tool screen has in the program's window: 1100 x 700 less the tab strip.
constexpr QSize kTabSize(1100, 660);

// Whether all of `widget` can be seen: shown, inside the screen and inside the part of every
// scroll area around it that is in view.
bool wholeInView(QWidget* widget, QWidget* screen) {
    // isVisible() stays true for a widget that is scrolled or clipped out of sight, hence the
    // rectangle checks that follow.
    if (!widget->isVisible())
        return false;
    const QRect rect(widget->mapTo(screen, QPoint(0, 0)), widget->size());
    if (!screen->rect().contains(rect))
        return false;
    for (QWidget* w = widget->parentWidget(); w && w != screen; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            // A button from y 600 to 640 lies inside a 660 high screen, yet it is cut off if this
            // viewport ends at 620. Both rectangles are in screen coordinates, so nested areas can
            // be checked alike.
            const QRect viewport(area->viewport()->mapTo(screen, QPoint(0, 0)),
                                 area->viewport()->size());
            if (!viewport.contains(rect))
                return false;
        }
    return true;
}

struct Case {
    const char* name;
    // The caller owns the returned widget.
    std::function<QWidget*(const QString& folder)> make; // a screen ready to start
    std::function<ToolResultBar*(QWidget*)> result;
    std::function<PdfToolRunner*(QWidget*)> runner;
    std::function<QPushButton*(QWidget*)> start;
};

TEST(ToolScreenSizeTest, AFinishedRunKeepsTheWindowSizeAndShowsItsResultWhole) {
    const Case cases[] = {
        {"merge",
         [](const QString& folder) -> QWidget* {
             auto* screen = new PDFMergeScreen;
             screen->addFiles({tool_fixtures::pages(folder, "a.pdf", 3),
                               tool_fixtures::pages(folder, "b.pdf", 2)});
             return screen;
         },
         [](QWidget* s) { return static_cast<PDFMergeScreen*>(s)->resultBar(); },
         [](QWidget* s) { return static_cast<PDFMergeScreen*>(s)->runner(); },
         [](QWidget* s) { return static_cast<PDFMergeScreen*>(s)->startButton(); }},
        {"extract",
         [](const QString& folder) -> QWidget* {
             auto* screen = new PDFExtractScreen;
             screen->selectedFile()->setValue(tool_fixtures::pages(folder, "source.pdf", 6));
             // Takes pages 2, 4 and 5, all within the six pages of the source.
             screen->pageRange()->setText(QStringLiteral("2,4-5"));
             return screen;
         },
         [](QWidget* s) { return static_cast<PDFExtractScreen*>(s)->resultBar(); },
         [](QWidget* s) { return static_cast<PDFExtractScreen*>(s)->runner(); },
         [](QWidget* s) { return static_cast<PDFExtractScreen*>(s)->startButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the screen, so the folder and its PDFs outlast the screen that uses
        // them.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        std::unique_ptr<QWidget> screen(c.make(dir.path()));
        screen->resize(kTabSize);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        QApplication::processEvents();
        // A layout whose minimum is larger than kTabSize would show up here, before the run can be
        // blamed for it.
        ASSERT_EQ(screen->size(), kTabSize) << "the form fits the window before it runs";

        // Watches before the click, so that even a very quick finish is recorded.
        QSignalSpy finished(c.runner(screen.get()), &PdfToolRunner::finished);
        WidgetDriver::click(c.start(screen.get()));
        ASSERT_TRUE(finished.wait(60000));
        ASSERT_TRUE(finished.first().at(0).toBool())
            << finished.first().at(1).toString().toStdString();
        ToolResultBar* result = c.result(screen.get());
        auto* open = WidgetDriver::find<QPushButton>(result, QStringLiteral("打开"));
        auto* reveal = WidgetDriver::find<QPushButton>(result, QStringLiteral("在文件夹中显示"));
        ASSERT_NE(open, nullptr);
        ASSERT_NE(reveal, nullptr);
        // The layout may settle only after the signal, so the position is polled for up to five
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return wholeInView(open, screen.get()) && wholeInView(reveal, screen.get()); },
            5000))
            << "the result's buttons are cut off";
        EXPECT_EQ(screen->size(), kTabSize) << "the window grew";
        // The result must not push the start button out of view either.
        EXPECT_TRUE(wholeInView(c.start(screen.get()), screen.get()));
    }
}

} // namespace
