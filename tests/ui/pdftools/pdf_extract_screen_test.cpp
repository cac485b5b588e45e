/*
 * Drives the page extraction screen as a user would: choosing a PDF through the browse button,
 * clicking tiles, typing page ranges and starting the job. Tiles and range field show one
 * selection, so the tests change it on one side and read it from the other. Jobs report through
 * the runner's finished signal, and the written files are then opened to count their pages. The
 * fixture shows the screen with no document chosen, so tests call choose() before they use tiles.
 */
#include "ui/common/app_theme.h"
#include "ui/pdftools/page_preview_card.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/tool_fixtures.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"
#include "ui/pdftools/widget_driver.h"

#include "pdf/pdf_document.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class PDFExtractScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = tool_fixtures::pages(dir.path(), "source.pdf", 10);
        _screen.resize(1100, 700);
        _screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_screen));
    }

    // Chooses the source through "浏览", as a user does.
    void choose(const QString& path) {
        // Stands in for the file dialog and answers with the given path. The picker is static and
        // so shared by all screens, which is why it is reset right after the click.
        PathChooserField::setPicker(
            [path](QWidget*, PathChooserField::Mode, const QString&) { return QStringList{path}; });
        WidgetDriver::click(_screen.selectedFile()->browseButton());
        PathChooserField::setPicker({});
        QApplication::processEvents();
    }

    PagePreviewCard* tile(int page) {
        return WidgetDriver::find<PagePreviewCard>(&_screen, QStringLiteral("第 %1 页").arg(page));
    }

    // A missing tile ends this helper, not the test that called it. The tile is brought into view
    // first so that the click lands on something visible.
    void clickTile(int page, Qt::KeyboardModifiers modifiers = {}) {
        PagePreviewCard* card = tile(page);
        ASSERT_NE(card, nullptr) << page;
        WidgetDriver::reveal(card);
        QTest::mouseClick(card, Qt::LeftButton, modifiers);
    }

    // Whether the tile shows the selection mark: a primary ring around an on-primary dot in its
    // top-right corner, inside a primary border.
    static bool showsMark(PagePreviewCard* card) {
        const ColorScheme& theme = AppTheme::current();
        const QImage image = card->grab().toImage();
        // The mark's centre is 18 pixels in from the top and right edges. On a tile 160 wide the
        // samples are (142, 18) for the dot, (150, 18) for the ring and (80, 1) for the border.
        const QPoint centre(card->width() - 18, 18);
        return image.pixelColor(centre) == theme.onPrimary &&
               image.pixelColor(centre + QPoint(8, 0)) == theme.primary &&
               image.pixelColor(QPoint(card->width() / 2, 1)) == theme.primary;
    }

    // Declared before the screen and therefore destroyed after it, so the folder outlives the
    // widgets that use its files.
    QTemporaryDir dir;
    QString source;
    PDFExtractScreen _screen;
};

} // namespace

TEST_F(PDFExtractScreenTest, TilesAreTheChosenDocumentsPages) {
    EXPECT_TRUE(_screen.tiles().isEmpty());
    EXPECT_FALSE(_screen.startButton()->isEnabled());
    choose(source);
    ASSERT_EQ(_screen.tiles().size(), 10);
    EXPECT_EQ(_screen.outputName()->text(), "source_提取.pdf");
    EXPECT_EQ(_screen.saveLocation()->value(), dir.path());
    EXPECT_TRUE(_screen.startButton()->isEnabled());
    // The tiles in view get the page's picture; the ones far below wait until they are scrolled to.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tile(1)->hasImage(); }, 20000));
    // Checked once tile 1 has its picture, so rendering is known to have started by then.
    EXPECT_FALSE(tile(10)->hasImage());
}

TEST_F(PDFExtractScreenTest, ClicksSelectLikeAFileManagerAndWriteTheRange) {
    choose(source);
    struct Step {
        int page;
        Qt::KeyboardModifiers modifiers;
        QString range;
    };
    // The steps share one screen, each starting from the selection the last one left. The last
    // step runs from page 6, which Ctrl had just taken out, back to page 1: pages 1 to 6 are
    // selected and 7 is dropped.
    const Step steps[] = {
        {3, {}, "3"},
        {5, {}, "5"},                      // a plain click moves the selection
        {7, Qt::ShiftModifier, "5-7"},     // Shift extends from the last plain click
        {2, Qt::ControlModifier, "2,5-7"}, // Ctrl adds one
        {6, Qt::ControlModifier, "2,5,7"}, // and takes one away
        {1, Qt::ShiftModifier, "1-6"},     // Shift from the last Ctrl click
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.range.toStdString());
        clickTile(step.page, step.modifiers);
        EXPECT_EQ(_screen.pageRange()->text(), step.range);
    }
    EXPECT_EQ(_screen.selectedPages(), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(showsMark(tile(1)));
    EXPECT_FALSE(showsMark(tile(7)));
}

TEST_F(PDFExtractScreenTest, TypedRangesMarkTilesOrSayWhatIsWrong) {
    choose(source);
    struct Case {
        QString typed;
        QList<int> marked;
        QString error;
    };
    // On ten pages 8- runs to page 10 and -2 starts at page 1. An empty field is no error; it
    // selects nothing.
    const QList<Case> cases = {
        {"1,3,5-7", {1, 3, 5, 6, 7}, {}},
        {"8-", {8, 9, 10}, {}},
        // Typed key by key: the marks follow the last range that made sense ("1", "3-").
        {"12", {1}, "页码超出范围: 12（共 10 页）"},
        {"3-a", {3, 4, 5, 6, 7, 8, 9, 10}, "无法识别: 3-a"},
        {"-2", {1, 2}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // With the old text selected, the first key replaces it, so each case starts from its own
        // first character.
        _screen.pageRange()->selectAll();
        // An empty string would send no key at all, so the field is cleared with Backspace.
        if (c.typed.isEmpty())
            QTest::keyClick(_screen.pageRange(), Qt::Key_Backspace);
        else
            QTest::keyClicks(_screen.pageRange(), c.typed);
        EXPECT_EQ(_screen.selectedPages(), c.marked);
        EXPECT_EQ(_screen.rangeError()->isVisible(), !c.error.isEmpty());
        if (!c.error.isEmpty()) {
            EXPECT_EQ(_screen.rangeError()->text(), c.error);
        }
    }
}

TEST_F(PDFExtractScreenTest, ExtractsIntoOneFileOrOnePerRange) {
    choose(source);
    // One spy covers both jobs, so the second has ended when the count reaches 2.
    QSignalSpy finished(_screen.runner(), &PdfToolRunner::finished);

    QTest::keyClicks(_screen.pageRange(), "2,4-5");
    WidgetDriver::click(_screen.startButton());
    // A small job may be done before the click returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.last().at(0).toBool()) << finished.last().at(1).toString().toStdString();
    EXPECT_EQ(PdfDocument::open(dir.filePath("source_提取.pdf"))->pageCount(), 3);

    // Now each range gets its own file, named after the output name and the range: 2 and 4-5 give
    // part_2.pdf with one page and part_4-5.pdf with two.
    _screen.filePerRange()->setChecked(true);
    _screen.outputName()->setText("part");
    WidgetDriver::click(_screen.startButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 60000));
    EXPECT_TRUE(finished.last().at(0).toBool()) << finished.last().at(1).toString().toStdString();
    EXPECT_EQ(_screen.resultBar()->files(),
              (QStringList{dir.filePath("part_2.pdf"), dir.filePath("part_4-5.pdf")}));
    EXPECT_EQ(PdfDocument::open(dir.filePath("part_4-5.pdf"))->pageCount(), 2);

    // A range that names no page of the document is refused before anything runs.
    _screen.pageRange()->setText("11");
    WidgetDriver::click(_screen.startButton());
    EXPECT_FALSE(_screen.runner()->isRunning());
    EXPECT_EQ(_screen.resultBar()->message(), "页码超出范围: 11（共 10 页）");
}

TEST_F(PDFExtractScreenTest, AnUnreadableSourceSaysSo) {
    QFile text(dir.filePath("notes.pdf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    // QFile buffers what is written; closing puts the text on disk before the screen opens the
    // file.
    text.close();
    choose(text.fileName());
    EXPECT_TRUE(_screen.tiles().isEmpty());
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(_screen.resultBar()->message().isEmpty());
    EXPECT_FALSE(_screen.startButton()->isEnabled());
}
