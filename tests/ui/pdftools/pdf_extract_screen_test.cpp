#include "app/app_theme.h"
#include "ui/pdftools/page_preview_card.h"
#include "ui/pdftools/path_chooser_field.h"
#include "ui/pdftools/pdf_extract_screen.h"
#include "ui/pdftools/widget_driver.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

class PDFExtractScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        _screen.resize(1100, 700);
        _screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_screen));
    }

    PagePreviewCard* tile(int page) {
        return WidgetDriver::find<PagePreviewCard>(&_screen, QStringLiteral("第 %1 页").arg(page));
    }

    // Whether the tile shows the selection mark: a primary ring around an on-primary dot in its
    // top-right corner, inside a primary border.
    static bool showsMark(PagePreviewCard* card) {
        const ColorScheme& theme = AppTheme::lightTheme;
        const QImage image = card->grab().toImage();
        const QPoint centre(card->width() - 18, 18);
        return image.pixelColor(centre) == theme.onPrimary &&
               image.pixelColor(centre + QPoint(8, 0)) == theme.primary &&
               image.pixelColor(QPoint(card->width() / 2, 1)) == theme.primary;
    }

    PDFExtractScreen _screen;
};

TEST_F(PDFExtractScreenTest, OneTileAtATimeCarriesTheMark) {
    ASSERT_EQ(_screen.tiles().size(), 8);
    struct Step {
        int clickPage; // 0: no click
        std::optional<int> selectedIndex;
    };
    const Step steps[] = {{0, std::nullopt}, {3, 2}, {5, 4}, {5, 4}, {1, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clickPage);
        if (step.clickPage > 0) {
            ASSERT_NE(tile(step.clickPage), nullptr);
            WidgetDriver::click(tile(step.clickPage));
        }
        EXPECT_EQ(_screen.selectedPageIndex(), step.selectedIndex);
        for (int page = 1; page <= 8; ++page) {
            const bool selected = step.selectedIndex == page - 1;
            EXPECT_EQ(tile(page)->isChecked(), selected) << page;
            EXPECT_EQ(showsMark(tile(page)), selected) << page;
        }
    }
}

TEST_F(PDFExtractScreenTest, InputIsKeptAsTypedAndStartChangesNothing) {
    WidgetDriver::click(tile(3));
    for (const QString& range : {QStringLiteral("1,3,5-7"), QStringLiteral("9-1, abc; ,,")}) {
        _screen.pageRange()->clear();
        _screen.pageRange()->setFocus();
        QTest::keyClicks(_screen.pageRange(), range);
        auto* start = WidgetDriver::find<QPushButton>(&_screen, "开始提取");
        ASSERT_NE(start, nullptr);
        EXPECT_TRUE(start->isEnabled());
        WidgetDriver::click(start);
        EXPECT_EQ(_screen.pageRange()->text(), range);
        EXPECT_EQ(_screen.selectedPageIndex(), 2);
        EXPECT_EQ(_screen.pages(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST_F(PDFExtractScreenTest, ChoosingTheFileLeavesTheTiles) {
    WidgetDriver::click(tile(2));
    WidgetDriver::click(_screen.selectedFile()->browseButton());
    EXPECT_EQ(_screen.selectedFile()->value(), "example.pdf");
    EXPECT_EQ(_screen.tiles().size(), 8);
    EXPECT_EQ(_screen.selectedPageIndex(), 1);
}

} // namespace
