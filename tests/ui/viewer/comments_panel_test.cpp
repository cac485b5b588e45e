/*
 * Checks how comments stored in a PDF reach the reader: first the list model alone over a comment
 * store, then a real reader window with its popup card and side panel. Comments arrive page by
 * page after the document is opened, so the tests wait for a page's comments or for the whole list
 * before they compare. One fixture writes the commented PDF and pins the time zone; the reader
 * fixture opens a window on it. The model and panel tests share one list of expected rows.
 */
#include "pdf/pdf_fixture.h"
#include "support/local_zone.h"
#include "support/reader_layout.h"
#include "support/written_pdf.h"

#include "ui/viewer/vm/pdf_comment_list_model.h"
#include "ui/viewer/vm/pdf_comment_store.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/comment_popup.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/lsb/comments_panel.h"
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"
#include "ui/viewer/widgets/reader_screen.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What the list says for each of its rows, as a screen reader hears it.
QStringList rowNames(QListView* list) {
    QStringList names;
    // Without an accessible interface the result is an empty list, which fails the caller's
    // comparison instead of crashing here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; iface && i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i))
            names << child->text(QAccessible::Name);
    return names;
}

// The rows of the fixture's comments, dates in Shanghai time.
const QStringList kRows = {
    u"第 1 页"_s,
    u"Ada · 2024-03-15 09:30 · Check this proof\ntwice"_s,
    u"张三 · 2023-12-01 00:00 · 重要"_s,
    u"from the popup"_s,
    u"2024-01-01 20:00 · Typed on the page"_s,
    u"第 3 页"_s,
    u"2024-06-01 00:00 · 批注 ok"_s,
    u"AB"_s,
};

class CommentsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        _path = pdf_fixture::writeCommented(_dir.filePath("commented.pdf"));
        ASSERT_FALSE(_path.isEmpty());
    }
    // The dates in kRows hold only in this zone: 2023-12-01 00:00 in Shanghai is 2023-11-30 16:00
    // UTC, another day and month. Being a member, it is built before SetUp runs and lasts for the
    // whole test.
    const LocalZone _zone{"Asia/Shanghai"};
    QTemporaryDir _dir;
    QString _path;
};

using PdfCommentListModelTest = CommentsFixture;

// The expected rows carry a heading for each page that has comments and none for a page without,
// so page 2 is absent from kRows. A document with no comments gives no rows at all.
TEST_F(PdfCommentListModelTest, ListsTheCommentsPageByPage) {
    const QString plain = _dir.filePath("plain.pdf");
    ASSERT_TRUE(written_pdf::withText(plain, {"one", "two"}));
    const struct {
        const char* name;
        QString path;
        bool visibleFirst; // a view asks for page 3 before the list is made
        QStringList rows;
    } cases[] = {
        {"comments", _path, false, kRows},
        {"a page in view read first", _path, true, kRows},
        {"no comments", plain, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfCommentStore store(PdfDocument::open(c.path));
        if (c.visibleFirst) {
            // Reading page 3 on request must not count as progress of the reading in order, which
            // is still at 0. The model made afterwards has to put that page in its place, not
            // first and not twice.
            store.want(3, 3);
            ASSERT_TRUE(QTest::qWaitFor([&] { return store.comments(3) != nullptr; }, 10000));
            EXPECT_EQ(store.pagesReadInOrder(), 0) << "page 3 alone is read";
        }
        PdfCommentListModel model(&store);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.isComplete(); }, 10000));
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row).data().toString();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(model.isEmptyDocument(), c.rows.isEmpty());
        for (int row = 0; row < model.rowCount(); ++row) {
            // Headings begin with "第 " and no comment of the fixture does, so the prefix tells
            // which rows must have no comment behind them.
            const bool header = rows[row].startsWith(u"第 "_s);
            EXPECT_EQ(model.comment(row) == nullptr, header) << row;
            if (const PdfComment* comment = model.comment(row)) {
                EXPECT_EQ(model.index(row).data(PdfCommentListModel::PageRole).toInt(),
                          comment->pageNumber);
            }
        }
    }
}

// The comments in a real reader tab.
class CommentsReaderTest : public CommentsFixture {
protected:
    // A failed ASSERT during SetUp keeps the test body from running, so the tests can use the
    // viewer, the store and page 1's comments without checking for them again.
    void SetUp() override {
        CommentsFixture::SetUp();
        reader_layout::useContinuousLayout();
        open(_path);
    }

    void open(const QString& path) {
        auto book = std::make_shared<Book>();
        book->path = path;
        book->name = QStringLiteral("commented");
        book->lastReadPage = 1;
        _screen = std::make_unique<ReaderScreen>(book);
        _screen->resize(1100, 700);
        _screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_screen.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewer()->document() != nullptr; }, 10000));
        // The store may not be there yet, so it is tested first. A non-null result means that the
        // page has been read, not that it has comments: the document without any passes this wait
        // too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store() && store()->comments(1); }, 10000));
        QApplication::processEvents();
    }

    CustomPdfViewer* viewer() const { return _screen->pdfViewer(); }
    PdfCommentStore* store() const { return _screen->readerViewModel()->controller()->comments(); }
    CommentPopup* popup() const { return viewer()->comments().popup(); }
    // A hidden popup counts as empty, whatever its label still holds, so one comparison checks
    // both that the card is up and what it says.
    QString shownText() const { return popup()->isVisible() ? popup()->text()->text() : QString(); }

    // The centre of the annotation at `rect` (page space) on `page`, in the view.
    QPoint centreOf(int page, const PageSpaceRect& rect) const {
        // The rectangle {100, 720, 120, 700} has its centre at (110, 710) on the page. Where that
        // falls in the view depends on the present scroll and zoom, so the result goes stale when
        // either changes.
        const PdfPageGeometry* geometry = viewer()->document()->knownPage(page);
        return geometry->spaceToView(rect, viewer()->pageRectInView(page)).center().toPoint();
    }

    // Rows are added as pages are read, so an index such as kPageThreeRow is good only once the
    // list is complete. Returns null when the panel is missing or its list isn't complete within
    // ten seconds, which callers have to check.
    CommentsPanel* openPanel() {
        _screen->sideViewModel()->showLeftPanel(SideViewModel::kCommentPanel);
        auto* panel = _screen->findChild<CommentsPanel*>();
        if (!panel ||
            !QTest::qWaitFor([&] { return panel->model() && panel->model()->isComplete(); }, 10000))
            return nullptr;
        return panel;
    }

    // The row of a comment on page 3, out of view at the start.
    static constexpr int kPageThreeRow = 6;

    // Belongs to the derived fixture, so it is destroyed before the base's temporary folder that
    // holds the open PDF.
    std::unique_ptr<ReaderScreen> _screen;
};

TEST_F(CommentsReaderTest, ClickingAnAnnotationShowsItsCommentAndEscapeClosesIt) {
    const QPoint note = centreOf(1, {100, 720, 120, 700});
    // From somewhere else: a move to where the pointer already is moves nothing.
    QTest::mouseMove(viewer()->viewport(), note + QPoint(200, 200));
    EXPECT_NE(viewer()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(viewer()->viewport(), note);
    EXPECT_EQ(viewer()->viewport()->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(viewer()->viewport(), Qt::LeftButton, {}, note);
    ASSERT_TRUE(popup()->isVisible());
    EXPECT_EQ(popup()->heading()->text(), u"Ada · 2024-03-15 09:30"_s);
    EXPECT_EQ(shownText(), u"Check this proof\ntwice"_s);
    EXPECT_TRUE(popup()->geometry().intersects(viewer()->viewport()->rect()));

    // Scrolled away, the card goes with its annotation and comes back with it.
    viewer()->goToPage(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer()->isNavigating(); }, 5000));
    EXPECT_FALSE(popup()->isVisible());
    viewer()->goToPage(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer()->isNavigating(); }, 5000));
    EXPECT_TRUE(popup()->isVisible());

    QTest::keyClick(viewer(), Qt::Key_Escape);
    EXPECT_FALSE(popup()->isVisible());

    // A click beside the annotation shows nothing, and closes what was shown.
    QTest::mouseClick(viewer()->viewport(), Qt::LeftButton, {}, note);
    // The point was measured before scrolling away, so this click relies on page 1 being back in
    // the same place.
    ASSERT_TRUE(popup()->isVisible());
    QTest::mouseClick(viewer()->viewport(), Qt::LeftButton, {}, note + QPoint(200, 200));
    EXPECT_FALSE(popup()->isVisible());
}

TEST_F(CommentsReaderTest, ALongCommentStaysInsideTheViewWhole) {
    // Built by hand and given straight to the viewer, without the store. Six characters repeated
    // 800 times make 4800, so the card has to scroll to stay under half the view's height.
    PdfComment comment;
    comment.pageNumber = 1;
    comment.rect = {100, 720, 120, 700};
    comment.text = QString(u"很长的批注，"_s).repeated(800);
    viewer()->showComment(comment);
    ASSERT_TRUE(popup()->isVisible());
    EXPECT_TRUE(viewer()->viewport()->rect().contains(popup()->geometry()));
    EXPECT_LT(popup()->height(), viewer()->viewport()->height() / 2);
    EXPECT_EQ(popup()->text()->text(), comment.text) << "scrolled, not cut";
}

TEST_F(CommentsReaderTest, TabGoesThroughTheCommentsOfThePageThenOn) {
    viewer()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(viewer()->hasFocus());
    QStringList forward;
    // Page 1 has four comments, so four Tabs show them one after the other while the focus stays
    // on the viewer.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(viewer(), Qt::Key_Tab);
        forward << shownText();
        EXPECT_TRUE(viewer()->hasFocus()) << i;
    }
    EXPECT_EQ(forward, (QStringList{u"Check this proof\ntwice"_s, u"重要"_s, u"from the popup"_s,
                                    u"Typed on the page"_s}));
    // Steps from the fourth comment back to the third; the next Tab returns to the fourth, so that
    // the one after it is past the end.
    QTest::keyClick(viewer(), Qt::Key_Backtab);
    EXPECT_EQ(shownText(), u"from the popup"_s);
    QTest::keyClick(viewer(), Qt::Key_Tab);
    // Past the last comment the popup closes and the focus moves on.
    QTest::keyClick(viewer(), Qt::Key_Tab);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_FALSE(viewer()->hasFocus());
}

TEST_F(CommentsReaderTest, ARowOfThePanelGoesToItsAnnotationAndShowsIt) {
    CommentsPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(rowNames(panel->list()), kRows);
    QListView* list = panel->list();
    const struct {
        const char* name;
        std::function<void()> activate;
    } ways[] = {
        {"click",
         [&] {
             const QRect row = list->visualRect(list->model()->index(kPageThreeRow, 0));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
         }},
        {"Enter",
         [&] {
             list->setFocus();
             list->setCurrentIndex(list->model()->index(kPageThreeRow, 0));
             QTest::keyClick(list, Qt::Key_Return);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Both ways start from page 1, or the second would find page 3 already in view and prove
        // nothing.
        viewer()->goToPage(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer()->isNavigating(); }, 5000));
        ASSERT_EQ(viewer()->currentPage(), 1);
        way.activate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer()->isNavigating(); }, 5000));
        EXPECT_EQ(viewer()->currentPage(), 3);
        EXPECT_EQ(shownText(), u"批注 ok"_s);
        const PdfPageGeometry* page = viewer()->document()->knownPage(3);
        // The box lies near the foot of the page, y 50 to 70 with y growing upwards, so arriving
        // at page 3 isn't enough: the annotation itself has to be in the view.
        const QRectF box = page->spaceToView({50, 70, 70, 50}, viewer()->pageRectInView(3));
        EXPECT_TRUE(QRectF(viewer()->viewport()->rect()).contains(box)) << "scrolled into view";
        EXPECT_TRUE(popup()->geometry().intersects(box.toAlignedRect().adjusted(-20, -20, 20, 20)))
            << "beside its annotation";
    }
}

// A screen reader user opens the panel from the rail, picks a comment and hears it.
TEST_F(CommentsReaderTest, TheKeyboardAndTheAccessibilityTreeReachEveryComment) {
    // The focus starts on the page, so finding it in the list later shows that opening the panel
    // moved it.
    viewer()->setFocus(Qt::TabFocusReason);
    auto* rail = _screen->findChild<LeftFoldedSidebar*>();
    ASSERT_NE(rail, nullptr);
    QToolButton* button = nullptr;
    for (auto* b : rail->findChildren<QToolButton*>())
        if (b->accessibleName() == u"批注"_s)
            button = b;
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* press = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(press && press->actionInterface());
    press->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    auto* panel = _screen->findChild<CommentsPanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->list()->hasFocus(); }, 5000))
        << "the panel opened by the rail takes the focus";
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNames(panel->list()) == kRows; }, 10000))
        << rowNames(panel->list()).join(" | ").toStdString();

    // Down from the first comment to the second page's first, then Enter.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(panel->list(), Qt::Key_Down);
    // Row 5 is the heading of page 3, so five Downs have to end on the comment below it and not on
    // the heading.
    EXPECT_EQ(panel->list()->currentIndex().row(), kPageThreeRow);
    QTest::keyClick(panel->list(), Qt::Key_Return);
    ASSERT_TRUE(popup()->isVisible());
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(popup());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(QAccessible::Name), u"批注"_s);
    EXPECT_EQ(card->text(QAccessible::Description), u"批注 ok"_s);
    QStringList heard;
    // The lambda calls itself, which needs a named std::function type; declared with auto it
    // couldn't appear in its own initializer. It goes depth first, so text nested deeper in the
    // card counts as heard too.
    std::function<void(QAccessibleInterface*)> listen = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i)) {
                heard << child->text(QAccessible::Name);
                listen(child);
            }
    };
    listen(card);
    EXPECT_TRUE(heard.contains(u"批注 ok"_s)) << heard.join(" | ").toStdString();
    EXPECT_TRUE(heard.contains(u"2024-06-01 00:00"_s)) << heard.join(" | ").toStdString();

    // Escape closes it, the keyboard staying in the list.
    QTest::keyClick(panel->list(), Qt::Key_Escape);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_TRUE(panel->list()->hasFocus());
}

TEST_F(CommentsReaderTest, ADocumentWithoutCommentsSaysSo) {
    const QString plain = _dir.filePath("plain.pdf");
    ASSERT_TRUE(written_pdf::withText(plain, {"one", "two"}));
    // The reader from SetUp is closed first, so the two are not open together and the helpers see
    // only the new one.
    _screen.reset();
    open(plain);
    CommentsPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->emptyNote()->isVisible());
    EXPECT_EQ(panel->emptyNote()->text(), u"此文档没有批注"_s);
    EXPECT_FALSE(panel->list()->isVisible());
}

} // namespace
