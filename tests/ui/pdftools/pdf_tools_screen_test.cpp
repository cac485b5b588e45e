/*
 * Drives the tools screen with mouse input and checks its category tabs, its cards, their hover
 * colours and the tabs they open. The fixture shows one screen per test and resets the shared tab
 * controller before and after it, because opened forms land in that singleton and not in the
 * screen. Widgets are found by accessible name, and the lookup gives null for a missing or
 * repeated name, so a wrong title stops a test at its null check. The last test installs English
 * translators and then builds a screen of its own, since the fixture's screen already exists by
 * that time.
 */
#include "app/qt_translations.h"
#include "ui/common/app_theme.h"
#include "ui/pdftools/page_edit_screen.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/pdf_merge_screen.h"
#include "ui/pdftools/pdf_tool_form.h"
#include "ui/pdftools/pdf_tools_screen.h"
#include "ui/pdftools/tool_card.h"
#include "ui/pdftools/widget_driver.h"
#include "ui/tabs/new_tabbed_view_controller.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>

#include <functional>

namespace {

// Each of these must match exactly one label on the screen.
const QStringList kSectionTitles = {"常用工具", "转换工具", "编辑工具", "安全工具"};
// The order matters: CardsOpenTheirForms replaces the expected form at index 1 (merge) and index 2
// (split) by position.
const QStringList kCardTitles = {"PDF 转换",     "PDF 合并",   "PDF 分割", "PDF 转 Word",
                                 "PDF 转 Excel", "PDF 转 PPT", "PDF 压缩", "页面编辑",
                                 "PDF OCR",      "PDF 加密",   "PDF 解密", "PDF 水印"};

class PDFToolsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller outlives a single test, so tabs opened earlier would otherwise be counted
        // in this one.
        NewTabbedViewController::resetInstance();
        _screen.resize(1100, 700);
        _screen.show();
        // Input goes through the native window handle, so the window must be up before the first
        // click. A failure here also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_screen));
    }
    // Runs while _screen still exists, as members are destroyed only after TearDown().
    void TearDown() override { NewTabbedViewController::resetInstance(); }

    // Looked up on each call and not kept, because tests call resetInstance() between their cases.
    TabController* tabs() { return NewTabbedViewController::_instance()->controller(); }

    PDFToolsScreen _screen;
};

TEST_F(PDFToolsScreenTest, CategoryTabsMoveOnlyTheHighlight) {
    EXPECT_EQ(_screen.selectedCategory(), "所有工具");
    for (const QString& category : PDFToolsScreen::categories()) {
        SCOPED_TRACE(category.toStdString());
        auto* tab = WidgetDriver::find<QPushButton>(&_screen, category);
        ASSERT_NE(tab, nullptr);
        WidgetDriver::click(tab);
        EXPECT_EQ(_screen.selectedCategory(), category);
        // Compares every tab with the clicked one, so a highlight left behind on the previous tab
        // fails just like a missing one.
        for (const QString& other : PDFToolsScreen::categories())
            EXPECT_EQ(WidgetDriver::find<QPushButton>(&_screen, other)->isChecked(),
                      other == category);
        // Every section and card stays on screen whatever the category.
        for (const QString& title : kSectionTitles) {
            // findAll() gives the count, where find() would return null both for no label and for
            // two.
            const QList<QLabel*> labels = WidgetDriver::findAll<QLabel>(&_screen, title);
            ASSERT_EQ(labels.size(), 1) << title.toStdString();
            EXPECT_TRUE(labels.first()->isVisible());
        }
        for (const QString& title : kCardTitles) {
            auto* card = WidgetDriver::find<ToolCard>(&_screen, title);
            ASSERT_NE(card, nullptr) << title.toStdString();
            EXPECT_TRUE(card->isVisible());
        }
    }
}

// Every card starts out expecting a plain PdfToolForm; the three with a screen of their own are
// then replaced, so a new card in kCardTitles is covered without further work.
TEST_F(PDFToolsScreenTest, CardsOpenTheirForms) {
    struct Case {
        QString title;
        // Judges the content widget of the opened tab by its class.
        std::function<bool(QWidget*)> isForm;
    };
    const auto isMerge = [](QWidget* w) { return qobject_cast<PDFMergeScreen*>(w) != nullptr; };
    // The class alone is not enough here: the screen must also carry exactly one label with the
    // extraction heading.
    const auto isExtract = [](QWidget* w) {
        return qobject_cast<PDFExtractScreen*>(w) != nullptr &&
               WidgetDriver::find<QLabel>(w, "PDF 页面提取") != nullptr;
    };
    const auto isToolForm = [](QWidget* w) { return qobject_cast<PdfToolForm*>(w) != nullptr; };
    QList<Case> cases;
    for (const QString& title : kCardTitles)
        cases << Case{title, isToolForm};
    cases[1].isForm = isMerge;
    cases[2].isForm = isExtract;
    cases[kCardTitles.indexOf("页面编辑")].isForm = [](QWidget* w) {
        return qobject_cast<PageEditScreen*>(w) != nullptr;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Back to the home tab alone, which is what lets a count of 2 below mean one opened tab.
        NewTabbedViewController::resetInstance();
        auto* card = WidgetDriver::find<ToolCard>(&_screen, c.title);
        ASSERT_NE(card, nullptr);
        // A second click selects the open tab instead of opening another.
        for (int click = 0; click < 2; ++click) {
            WidgetDriver::click(card);
            // Home plus the form, after the first click and still after the second.
            ASSERT_EQ(tabs()->count(), 2);
            EXPECT_EQ(tabs()->tabs()[1].label, c.title);
            EXPECT_EQ(tabs()->selectedIndex(), 1);
            EXPECT_TRUE(c.isForm(tabs()->tabs()[1].content));
        }
    }
}

TEST_F(PDFToolsScreenTest, HoverHighlightsTheCard) {
    const ColorScheme& theme = AppTheme::current();
    auto* card = WidgetDriver::find<ToolCard>(&_screen, "PDF 转换");
    ASSERT_NE(card, nullptr);
    // A point of the icon tile beside its glyph, and a point on the top border.
    const QPoint tilePoint(44, 24);
    const QPoint borderPoint(card->width() / 2, 0);
    // Renders the card anew on each call, so it shows the hover state of that moment. Colours are
    // compared exactly, so the sampled points must stay clear of the glyph and of blended edges.
    const auto pixel = [card](QPoint p) { return card->grab().toImage().pixelColor(p); };

    // Moves the pointer off the card first; wherever it was left before could already count as
    // hovering.
    WidgetDriver::hover(&_screen, QPoint(5, 5));
    EXPECT_FALSE(card->isHovered());
    EXPECT_NE(pixel(tilePoint), theme.primary);
    EXPECT_EQ(pixel(borderPoint), theme.outline);

    WidgetDriver::hover(card, card->rect().center());
    EXPECT_TRUE(card->isHovered());
    EXPECT_EQ(pixel(tilePoint), theme.primary);
    EXPECT_EQ(pixel(borderPoint), theme.primary);

    // Leaving must undo the highlight, not only clear the flag.
    WidgetDriver::hover(&_screen, QPoint(5, 5));
    EXPECT_FALSE(card->isHovered());
    EXPECT_NE(pixel(tilePoint), theme.primary);
}

TEST_F(PDFToolsScreenTest, CardsAreNamedByTheirTitles) {
    for (const QString& title : kCardTitles) {
        auto* card = WidgetDriver::find<ToolCard>(&_screen, title);
        ASSERT_NE(card, nullptr) << title.toStdString();
        // The interface is not null here: the card was found by its accessible name, which is read
        // from that same interface.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->role(), QAccessible::Button);
    }
}

// A card names the tab it opens and the form names its own tab for "取消", each translated where
// it is written: in English too, every form's "Cancel" must close the tab its card opened.
TEST_F(PDFToolsScreenTest, InEnglishEachFormClosesTheTabItsCardOpened) {
    // Must come before the screen is built, so that its titles are looked up in English.
    const QList<QTranslator*> english = installInterfaceLanguage(QStringLiteral("English"));
    ASSERT_FALSE(english.isEmpty());
    // Runs on every way out, including a failed ASSERT, so later tests get Chinese back. It is
    // declared before `screen` and so acts after that screen is destroyed.
    const auto restore = qScopeGuard([&] {
        qDeleteAll(english); // deleting a translator also removes it
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    });
    PDFToolsScreen screen;
    screen.resize(1100, 700);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const QStringList cards = {"Convert PDF", "Merge PDF",    "Split PDF",
                               "PDF to Word", "Compress PDF", "Edit pages",
                               "Encrypt PDF", "Decrypt PDF",  "Watermark PDF"};
    for (const QString& title : cards) {
        SCOPED_TRACE(title.toStdString());
        NewTabbedViewController::resetInstance();
        auto* card = WidgetDriver::find<ToolCard>(&screen, title);
        ASSERT_NE(card, nullptr);
        WidgetDriver::click(card);
        ASSERT_EQ(tabs()->count(), 2);
        EXPECT_EQ(tabs()->tabs()[1].label, title);
        QWidget* form = tabs()->tabs()[1].content;
        // The form is shown as a window of its own, since a click needs a native window to go
        // through.
        form->resize(1100, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        auto* cancel = WidgetDriver::find<QPushButton>(form, "Cancel");
        ASSERT_NE(cancel, nullptr);
        WidgetDriver::click(cancel);
        // Only the home tab is left, so the name the form closed matched the one the card gave.
        EXPECT_EQ(tabs()->count(), 1);
    }
}

} // namespace
