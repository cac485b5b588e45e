#include "pdf/pdf_document.h"
#include "ui/common/hover_strip.h"
#include "ui/common/short_message.h"
#include "ui/viewer/vm/outline_view_model.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/lsb/left_expanded_side_bar.h"
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"
#include "ui/viewer/widgets/lsb/outline.h"
#include "ui/viewer/widgets/lsb/outline_row.h"
#include "ui/viewer/widgets/rsb/ai_chat_view.h"
#include "ui/viewer/widgets/rsb/r_side_bar.h"
#include "ui/viewer/widgets/rsb/right_sidebar.h"
#include "ui/viewer/widgets/top_bar.h"
#include "ui/viewer/widgets/top_bar_button.h"

#include "support/test_paths.h"
#include "ui/pdftools/widget_driver.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using WidgetDriver::click;
using WidgetDriver::find;

// Stands where the reader's PDF view will be and records what the controller asks of it.
class RecordingView : public PdfViewController::View {
public:
    // Notes the request without reporting a new current page. The rail therefore goes on showing
    // the old page until a test reports another.
    void goToPage(int pageNumber) override { pages << pageNumber; }
    void goToDestination(const PdfDestination& destination) override {
        destinations << destination;
    }
    void setZoom(double zoom, std::optional<QPointF>) override { zooms << zoom; }
    // The stops that zooming in and out moves between: from 1.0 one step in gives 2.0 and one step
    // out gives 0.5.
    QList<double> zoomStops() const override { return {0.5, 1.0, 2.0, 4.0}; }
    // Differs from the zoom stops, so a recorded 0.75 can come from nothing but fitting the width.
    double fitWidthZoom() const override { return 0.75; }

    QList<int> pages;
    QList<PdfDestination> destinations;
    QList<double> zooms;
};

// Builds an outline entry for a test. Without a page the destination stays unset, which makes an
// entry that leads nowhere.
PdfOutlineNode node(const QString& title, std::optional<int> page,
                    QList<PdfOutlineNode> children = {}) {
    PdfOutlineNode n;
    n.title = title;
    if (page)
        n.destination = PdfDestination{*page};
    n.children = std::move(children);
    return n;
}

// Lists the titles of the rows that exist at the moment, from top to bottom, so children of a
// collapsed entry are missing from it.
QStringList titles(const Outline* outline) {
    QStringList shown;
    for (const OutlineRow* row : outline->rows())
        shown << row->node().title;
    return shown;
}

// Finds the nth row with a title, counting from 0. The counter goes down just when the title
// matches, so occurrence 1 of "Summary" skips the first such row and returns the second. Returns
// null when there are too few.
OutlineRow* rowTitled(const Outline* outline, const QString& title, int occurrence = 0) {
    for (OutlineRow* row : outline->rows())
        if (row->node().title == title && occurrence-- == 0)
            return row;
    return nullptr;
}

// One reader tab's side parts around an empty page area, laid out as the reader screen does.
class SidebarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto book = std::make_shared<Book>();
        book->name = QStringLiteral("hyperref");
        book->lastReadPage = 1;
        // The window is the parent of the three view models and becomes the parent of the widgets
        // through the layouts, so it deletes them and the raw pointers here own nothing.
        _reader = new ReaderViewModel(book, &_window);
        _side = new SideViewModel(&_window);
        _outline = new OutlineViewModel(&_window);
        // Attached before the widgets are built, so the controller already has a view when they
        // connect to it.
        _reader->controller()->attach(&_view);

        _rail = new LeftFoldedSidebar(_reader, _side);
        _left = new LeftExpandedSideBar(_reader, _side, _outline, nullptr);
        _topBar = new TopBar(_reader);
        _right = new RSideBar(_side);
        _strip = new RightSidebar(_side);
        auto* pages = new QVBoxLayout;
        pages->addWidget(_topBar);
        pages->addStretch(1);
        auto* row = new QHBoxLayout(&_window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(_rail);
        row->addWidget(_left);
        row->addLayout(pages, 1);
        row->addWidget(_right);
        row->addWidget(_strip);
        _window.resize(1000, 700);
        _window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
    }

    // _view is declared after _window and so is destroyed before it, while the controller lives on
    // inside the window's children. Detaching here keeps the controller from holding a pointer to
    // a destroyed view.
    void TearDown() override { _reader->controller()->detach(&_view); }

    // Opens a strip the way a pointer does, and waits until it is wide enough to press into.
    static void open(HoverStrip* strip) {
        // The strip counts as expanded as soon as the pointer is over it, but its width grows
        // gradually. Waiting for the full width keeps later clicks on their buttons.
        WidgetDriver::hover(strip, QPoint(strip->width() / 2, strip->height() / 2));
        ASSERT_TRUE(strip->isExpanded());
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip->width() == strip->expandedWidth(); }));
    }

    // Hands the controller a document as the view would, then passes its outline to the outline
    // model, which this fixture does by hand.
    void openDocument(const QString& corpusFile) {
        _reader->controller()->reportDocument(PdfDocument::open(test_paths::corpus(corpusFile)));
        ASSERT_TRUE(_reader->controller()->isReady());
        _outline->setOutline(_reader->controller()->document()->outline());
    }

    // Null when no panel is shown or when the shown one is not the outline.
    Outline* shownOutline() const { return qobject_cast<Outline*>(_left->currentPanel()); }

    QWidget _window;
    RecordingView _view;
    ReaderViewModel* _reader;
    SideViewModel* _side;
    OutlineViewModel* _outline;
    LeftFoldedSidebar* _rail;
    LeftExpandedSideBar* _left;
    TopBar* _topBar;
    RSideBar* _right;
    RightSidebar* _strip;
};

// Looks up every control by the name a screen reader would speak. The other tests find their
// buttons by the same names, so renaming one breaks them too.
TEST_F(SidebarsTest, EveryControlHasItsAccessibleName) {
    const char* names[] = {"搜索",     "目录",   "缩略图", "上一页", "下一页", "缩小", "放大",
                           "双页模式", "当前页", "缩放",   "分屏",   "双页",   "翻译", "AI 助手"};
    for (const char* name : names)
        EXPECT_NE(find(&_window, QString::fromUtf8(name)), nullptr) << name;
    for (const char* name : {"翻译", "AI 助手"})
        EXPECT_TRUE(find(&_window, QString::fromUtf8(name))->toolTip().isEmpty()) << name;
}

// Pressing the button of the shown panel closes the side bar, while pressing another one switches
// panels without closing.
TEST_F(SidebarsTest, LeftRailButtonsChooseAndCloseThePanel) {
    struct Case {
        const char* name;
        QStringList presses;
        bool visible;
        const char* panel; // object name, or "Outline"
    };
    const Case cases[] = {
        {"outline opens", {"目录"}, true, "Outline"},
        {"outline twice closes", {"目录", "目录"}, false, nullptr},
        {"outline then thumbnails switches", {"目录", "缩略图"}, true, "thumbnailPanel"},
        {"search", {"搜索"}, true, "searchPanel"},
        {"closed panel reopens on another", {"搜索", "搜索", "目录"}, true, "Outline"},
    };
    for (const Case& c : cases) {
        // Start each case from a closed panel.
        if (_side->leftPanelVisible())
            _side->toggleOutline(_side->leftPanelIndex());
        open(_rail);
        for (const QString& press : c.presses)
            click(find<QToolButton>(_rail, press));
        EXPECT_EQ(_left->isVisible(), c.visible) << c.name;
        // A case that ends with the side bar closed names no panel, so there is nothing more to
        // compare.
        if (!c.panel)
            continue;
        QWidget* panel = _left->currentPanel();
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_TRUE(panel->isVisible()) << c.name;
        // The outline is recognised by its type, the other panels by their object names.
        if (QLatin1String(c.panel) == QLatin1String("Outline"))
            EXPECT_NE(shownOutline(), nullptr) << c.name;
        else
            EXPECT_EQ(panel->objectName(), QLatin1String(c.panel)) << c.name;
    }
}

TEST_F(SidebarsTest, RailShowsPageAndZoomAsTheyChange) {
    auto* zoom = find<QLabel>(_rail, QStringLiteral("缩放"));
    auto* page = find<QLineEdit>(_rail, QStringLiteral("当前页"));
    // Percentages are cut, not rounded: 2.999 shows as 299 %. Yet 0.29 must show 29 %, although
    // 0.29 * 100 comes out slightly below 29 in floating point, so plain truncation would give 28.
    const std::pair<double, const char*> zooms[] = {
        {1.2345, "123 %"}, {1.0, "100 %"}, {0.29, "29 %"}, {2.999, "299 %"}, {0.5, "50 %"}};
    for (const auto& [value, text] : zooms) {
        _reader->controller()->reportZoom(value);
        EXPECT_EQ(zoom->text().toStdString(), text) << value;
    }
    EXPECT_EQ(page->text(), QStringLiteral("1"));
    _reader->setCurrentPage(42);
    EXPECT_EQ(page->text(), QStringLiteral("42"));
}

TEST_F(SidebarsTest, RailButtonsDriveTheReader) {
    openDocument(QStringLiteral("real/hyperref.pdf"));
    _reader->controller()->reportCurrentPage(3);
    _reader->controller()->reportZoom(1.0);
    open(_rail);

    // Both steps start from page 3, because the recording view does not report the move to page 4.
    // Hence 4 and then 2, and the field still shows 3.
    click(find<QToolButton>(_rail, QStringLiteral("下一页")));
    click(find<QToolButton>(_rail, QStringLiteral("上一页")));
    EXPECT_EQ(_view.pages, (QList<int>{4, 2})) << "steps from the page the view shows";
    EXPECT_EQ(find<QLineEdit>(_rail, QStringLiteral("当前页"))->text(), QStringLiteral("3"));

    // Zoom works the same way: both presses start from 1.0, so the requests are 2.0 and 0.5.
    click(find<QToolButton>(_rail, QStringLiteral("放大")));
    click(find<QToolButton>(_rail, QStringLiteral("缩小")));
    EXPECT_EQ(_view.zooms, (QList<double>{2.0, 0.5}));

    auto* topBarDoublePage = find<TopBarButton>(_topBar, QStringLiteral("双页"));
    for (bool expected : {true, false}) {
        click(find<QToolButton>(_rail, QStringLiteral("双页模式")));
        EXPECT_EQ(_reader->isDoublePageMode(), expected);
        EXPECT_EQ(topBarDoublePage->isHighlighted(), expected) << "the top bar follows";
    }
}

// Goes through accepted and refused input with the current page held at 3, which shows whether the
// field falls back to it.
TEST_F(SidebarsTest, CtrlGFocusesThePageFieldAndEnterGoesToTheTypedPage) {
    openDocument(QStringLiteral("real/hyperref.pdf"));
    // Taken from the document, so the cases can test the last page and the one just past it
    // without a fixed number.
    const int count = _reader->controller()->document()->pageCount();
    _reader->setCurrentPage(3);
    QApplication::setActiveWindow(&_window);
    auto* page = find<QLineEdit>(_rail, QStringLiteral("当前页"));
    EXPECT_EQ(page->text(), QStringLiteral("3"));
    EXPECT_EQ(page->accessibleDescription(), QStringLiteral("3 / %1").arg(count));
    EXPECT_EQ(page->toolTip(), QStringLiteral("3 / %1").arg(count));
    auto* total = find<QLabel>(_rail, QStringLiteral("总页数"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("/ %1").arg(count));

    struct Case {
        QString typed;
        std::optional<int> goesTo; // none: refused
    };
    // Accepts 1 up to the page count, with spaces around the number ignored. Zero, a negative
    // number, one page too many, words and an empty field are refused.
    const Case cases[] = {
        {QStringLiteral("7"), 7},
        {QString::number(count), count},
        {QStringLiteral(" 2 "), 2},
        {QStringLiteral("0"), std::nullopt},
        {QString::number(count + 1), std::nullopt},
        {QStringLiteral("-1"), std::nullopt},
        {QStringLiteral("seven"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a page recorded earlier cannot pass for the result of
        // this one.
        _view.pages.clear();
        QTest::keyClick(&_window, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(_rail->isExpanded()) << c.typed.toStdString();
        ASSERT_TRUE(page->hasFocus()) << c.typed.toStdString();
        page->setText(c.typed);
        QTest::keyClick(page, Qt::Key_Return);
        if (c.goesTo) {
            EXPECT_EQ(_view.pages, QList<int>{*c.goesTo}) << c.typed.toStdString();
            EXPECT_FALSE(page->hasFocus()) << "back to reading";
        } else {
            EXPECT_TRUE(_view.pages.isEmpty()) << c.typed.toStdString();
            auto* message = _window.findChild<ShortMessage*>();
            ASSERT_NE(message, nullptr) << c.typed.toStdString();
            EXPECT_TRUE(message->text().contains(QStringLiteral("1 到 %1").arg(count)));
            // Deleted so that the next refused case has to bring up its own message instead of
            // finding this one.
            delete message;
            EXPECT_EQ(page->text(), QStringLiteral("3")) << "the current page again";
            EXPECT_TRUE(page->hasFocus()) << "for another try";
        }
    }

    // Escape drops what was typed and goes back to reading.
    _view.pages.clear();
    QTest::keyClick(&_window, Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(page->hasFocus());
    // Typed as keys and not set as text, so the field holds an unfinished entry when Escape
    // arrives.
    QTest::keyClicks(page, QStringLiteral("12"));
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(page->text(), QStringLiteral("3"));
    EXPECT_FALSE(page->hasFocus());
    EXPECT_TRUE(_view.pages.isEmpty());
}

TEST_F(SidebarsTest, CtrlZeroFitsTheWidthAndCtrlOneShowsActualSize) {
    openDocument(QStringLiteral("real/hyperref.pdf"));
    QApplication::setActiveWindow(&_window);
    _view.zooms.clear();
    QTest::keyClick(&_window, Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(&_window, Qt::Key_1, Qt::ControlModifier);
    // 0.75 is the fit-width zoom the recording view returns, and 1.0 is the actual size. The order
    // follows the two key presses.
    EXPECT_EQ(_view.zooms, (QList<double>{0.75, 1.0}));

    auto* zoom = find<QLabel>(_rail, QStringLiteral("缩放"));
    _reader->controller()->reportZoom(1.25);
    EXPECT_EQ(zoom->accessibleDescription(), QStringLiteral("125 %"));
}

TEST_F(SidebarsTest, TopBarTogglesFlipAndHighlightTheirMode) {
    struct Case {
        const char* name;
        // Points to the getter of the mode the button controls, so one loop can check both
        // buttons. Each is pressed twice, on and off again.
        bool (ReaderViewModel::*mode)() const;
    };
    const Case cases[] = {{"分屏", &ReaderViewModel::isSplitViewMode},
                          {"双页", &ReaderViewModel::isDoublePageMode}};
    EXPECT_EQ(_topBar->height(), TopBar::kHeight);
    for (const Case& c : cases) {
        auto* button = find<TopBarButton>(_topBar, QString::fromUtf8(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_FALSE(button->isHighlighted()) << c.name;
        for (bool expected : {true, false}) {
            click(button);
            EXPECT_EQ((_reader->*c.mode)(), expected) << c.name;
            EXPECT_EQ(button->isHighlighted(), expected) << c.name;
        }
    }
}

TEST_F(SidebarsTest, RightStripChoosesTheRightPanel) {
    EXPECT_FALSE(_right->isVisible());
    EXPECT_EQ(_strip->width(), RightSidebar::kCollapsedWidth);
    open(_strip);
    EXPECT_TRUE(_strip->isHovered());

    struct Step {
        const char* press;
        bool visible;
        int index;
        const char* panel;
    };
    // The steps build on each other. Pressing the button of the shown panel hides it but keeps its
    // index, while pressing the other one switches panels directly.
    const Step steps[] = {
        {"翻译", true, 0, "translationPanel"}, {"翻译", false, 0, nullptr},
        {"AI 助手", true, 1, "AiChatView"},    {"翻译", true, 0, "translationPanel"},
        {"AI 助手", true, 1, "AiChatView"},    {"AI 助手", false, 1, nullptr},
    };
    for (const Step& s : steps) {
        click(find<QToolButton>(_strip, QString::fromUtf8(s.press)));
        EXPECT_EQ(_side->rightPanelVisible(), s.visible) << s.press;
        EXPECT_EQ(_side->rightPanelIndex(), s.index) << s.press;
        EXPECT_EQ(_right->isVisible(), s.visible) << s.press;
        // The chat panel is recognised by its type and the translation panel by its object name.
        // Once hidden, the side bar must have no current panel at all.
        if (s.index == SideViewModel::kChatPanel && s.panel)
            EXPECT_NE(qobject_cast<AiChatView*>(_right->currentPanel()), nullptr) << s.press;
        else if (s.panel)
            EXPECT_EQ(_right->currentPanel()->objectName(), QLatin1String(s.panel)) << s.press;
        else
            EXPECT_EQ(_right->currentPanel(), nullptr) << s.press;
    }

    // A panel that was hidden comes back as a new one: what it held is gone.
    click(find<QToolButton>(_strip, QStringLiteral("AI 助手")));
    // A QPointer becomes null when its widget is destroyed. Comparing addresses would prove less,
    // since a new panel may be given the address of the old one.
    QPointer<QWidget> chat = _right->currentPanel();
    click(find<QToolButton>(_strip, QStringLiteral("AI 助手")));
    click(find<QToolButton>(_strip, QStringLiteral("AI 助手")));
    EXPECT_TRUE(chat.isNull());
    EXPECT_NE(_right->currentPanel(), nullptr);

    // Moving the pointer onto the top bar takes it off the strip, which must notice that it is no
    // longer hovered.
    WidgetDriver::hover(_topBar, QPoint(500, 20));
    EXPECT_FALSE(_strip->isHovered());
}

// What the selection toolbar's "翻译" asks for: the translation panel, shown whatever was open,
// and never closed by asking again.
TEST_F(SidebarsTest, ShowingTheTranslationPanelNeverClosesIt) {
    // Asks for the translation panel from three starting points: closed, already shown, and with
    // the chat in its place. A toggle in the second step would have closed it.
    const std::pair<std::function<void()>, int> steps[] = {
        {[this] { _side->showRightPanel(SideViewModel::kTranslationPanel); }, 0},
        {[this] { _side->showRightPanel(SideViewModel::kTranslationPanel); }, 0},
        {[this] { _side->toggleROutline(SideViewModel::kChatPanel); }, 1},
        {[this] { _side->showRightPanel(SideViewModel::kTranslationPanel); }, 0},
    };
    for (const auto& [step, index] : steps) {
        step();
        EXPECT_TRUE(_side->rightPanelVisible());
        EXPECT_EQ(_side->rightPanelIndex(), index);
        EXPECT_TRUE(_right->isVisible());
    }
}

TEST_F(SidebarsTest, OutlineEntriesWithTheSameTitleAndDepthExpandTogether) {
    // Both chapters have a "Summary" at depth 1, which makes the pair that shares its expanded
    // state. "Appendix" has neither children nor a destination.
    _outline->setOutline({
        node("Chapter 1", 1, {node("Summary", 2, {node("Detail A", 3)}), node("Notes", 4)}),
        node("Chapter 2", 5, {node("Summary", 6, {node("Detail B", 7)})}),
        node("Appendix", std::nullopt),
    });
    _side->toggleOutline(SideViewModel::kOutlinePanel);
    Outline* outline = shownOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(titles(outline), (QStringList{"Chapter 1", "Chapter 2", "Appendix"}))
        << "everything starts collapsed";
    // An entry without children has no toggle button.
    EXPECT_EQ(rowTitled(outline, "Appendix")->toggle(), nullptr);

    click(rowTitled(outline, "Chapter 1")->toggle());
    click(rowTitled(outline, "Chapter 2")->toggle());
    EXPECT_EQ(titles(outline),
              (QStringList{"Chapter 1", "Summary", "Notes", "Chapter 2", "Summary", "Appendix"}));

    // Presses the first "Summary" alone, yet "Detail B" under the second one must appear too.
    click(rowTitled(outline, "Summary", 0)->toggle());
    EXPECT_EQ(titles(outline), (QStringList{"Chapter 1", "Summary", "Detail A", "Notes",
                                            "Chapter 2", "Summary", "Detail B", "Appendix"}));
    // The second toggle was not pressed, but its name must already offer to collapse the entry.
    EXPECT_EQ(rowTitled(outline, "Summary", 1)->toggle()->accessibleName(), QStringLiteral("收起"));

    // Indent by depth; leaves line up with siblings that have a chevron.
    QApplication::processEvents();
    // Measured against the scrolled content and not the viewport, so the scroll position does not
    // change the result.
    const auto titleX = [&](const char* title) {
        OutlineTitle* t = rowTitled(outline, title)->title();
        return t->mapTo(outline->widget(), QPoint(0, 0)).x();
    };
    // The title starts 20 further right for each level: 36 at depth 0, 56 at depth 1 and 76 at
    // depth 2.
    EXPECT_EQ(titleX("Chapter 1"), 16 + 20);
    EXPECT_EQ(titleX("Notes"), titleX("Summary"));
    EXPECT_EQ(titleX("Summary"), 16 + 20 + 20);
    EXPECT_EQ(titleX("Detail A"), 16 + 40 + 20);

    // Collapsing Chapter 1 leaves Chapter 2 alone, as the titles differ. The "Summary" pair stays
    // expanded, so "Detail B" is still shown.
    click(rowTitled(outline, "Chapter 1")->toggle());
    EXPECT_EQ(titles(outline),
              (QStringList{"Chapter 1", "Chapter 2", "Summary", "Detail B", "Appendix"}));
}

TEST_F(SidebarsTest, PressingATitleGoesToItsDestination) {
    openDocument(QStringLiteral("real/hyperref.pdf"));
    const QList<PdfOutlineNode> entries = _outline->outline();
    ASSERT_GE(entries.size(), 2);
    _side->toggleOutline(SideViewModel::kOutlinePanel);
    Outline* outline = shownOutline();
    ASSERT_NE(outline, nullptr);
    // Nothing is expanded at first, so the rows are exactly the top-level entries.
    EXPECT_EQ(outline->rows().size(), entries.size());

    QList<PdfDestination> expected;
    // Presses the second entry before the first, so the recorded order must follow the presses and
    // not the outline.
    for (int i : {1, 0}) {
        auto* title = find<OutlineTitle>(outline, entries[i].title);
        ASSERT_NE(title, nullptr) << entries[i].title.toStdString();
        ASSERT_TRUE(entries[i].destination);
        click(title);
        expected << *entries[i].destination;
    }
    EXPECT_EQ(_view.destinations, expected);

    // Replaces the outline while the panel is open. The same panel widget must show the new entry,
    // and pressing it must add nothing to the recorded destinations.
    _outline->setOutline({node("Untargeted", std::nullopt)});
    click(find<OutlineTitle>(outline, QStringLiteral("Untargeted")));
    EXPECT_EQ(_view.destinations, expected) << "an entry without a destination goes nowhere";
}

// Opens the panel before there is a document, then lets the outline arrive and go again. The panel
// must follow without being reopened and stay visible when it is empty.
TEST_F(SidebarsTest, OutlinePanelFollowsTheDocument) {
    _side->toggleOutline(SideViewModel::kOutlinePanel);
    Outline* outline = shownOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->rows().isEmpty()) << "still loading";

    openDocument(QStringLiteral("real/hyperref.pdf"));
    EXPECT_EQ(outline->rows().size(), _outline->outline().size()) << "shown once ready";

    _outline->setOutline({}); // a document without an outline
    QApplication::processEvents();
    EXPECT_TRUE(outline->rows().isEmpty());
    EXPECT_TRUE(outline->isVisible());
}

TEST_F(SidebarsTest, ExpandingADeepOutlineBuildsOnlyTheNewRows) {
    openDocument(QStringLiteral("real/pgfmanual.pdf"));
    const QList<PdfOutlineNode> entries = _outline->outline();
    _side->toggleOutline(SideViewModel::kOutlinePanel);
    Outline* outline = shownOutline();
    ASSERT_EQ(outline->rows().size(), entries.size());

    // Takes the first top-level entry that has children, so the test does not depend on where it
    // stands in the outline.
    const auto parent = std::find_if(entries.begin(), entries.end(),
                                     [](const PdfOutlineNode& n) { return !n.children.isEmpty(); });
    ASSERT_NE(parent, entries.end());
    // Keeps the row pointers from before the click, to compare the widgets themselves and not just
    // their titles.
    const QList<OutlineRow*> before = outline->rows();
    const int at = int(parent - entries.begin());
    click(before[at]->toggle());
    const QList<OutlineRow*> after = outline->rows();
    ASSERT_EQ(after.size(), entries.size() + parent->children.size());
    // Rows up to the expanded one keep their index and later rows move down by the number of
    // children. With the parent at index 2 and three children, old row 3 must be found at index 6.
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i <= at ? i : i + parent->children.size()], before[i])
            << "rows that stay are kept, not rebuilt";
    // The first child comes directly below its parent, one level deeper.
    EXPECT_EQ(after[at + 1]->node().title, parent->children.first().title);
    EXPECT_EQ(after[at + 1]->depth(), 1);
}

} // namespace
