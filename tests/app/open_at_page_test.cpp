#include "pdf/pdf_fixture.h"

#include "app/my_app.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/reader_screen.h"

#include "support/preferences_test.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

using OpenAtPageTest = PreferencesTest;

// A book asked for at a page opens there; asked for again while its tab is open, that tab goes
// to the new page (no second tab); a page past the end shows the last one.
TEST_F(OpenAtPageTest, ABookGoesToThePageAskedForInItsOwnTab) {
    QTemporaryDir dir;
    QList<pdf_fixture::Page> pages;
    for (int i = 1; i <= 5; ++i)
        pages << pdf_fixture::textPage({QStringLiteral("Page %1").arg(i)});
    const QString pdf = pdf_fixture::write(dir.filePath(QStringLiteral("five pages.pdf")), pages);

    MyApp window;
    window.showCentred();
    const auto shownPage = [&window]() -> std::optional<int> {
        const QList<ReaderScreen*> screens = window.findChildren<ReaderScreen*>();
        if (screens.size() != 1)
            return std::nullopt;
        return screens.first()->readerViewModel()->controller()->currentPageNumber();
    };
    const struct {
        const char* name;
        int asked;
        int shown;
    } cases[] = {
        {"new tab", 3, 3},
        {"open tab", 5, 5},
        {"back up", 2, 2},
        {"past the end", 40, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.openFiles({BookToOpen{pdf, c.asked}});
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPage() == c.shown; }, 20000))
            << (shownPage() ? *shownPage() : -1);
        EXPECT_EQ(window.findChildren<ReaderScreen*>().size(), 1);
    }
}

} // namespace
