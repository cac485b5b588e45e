/*
 * Tests searching inside a PDF, from the text searcher up to the search panel on screen. The
 * fixture writes a six-page PDF into a temporary folder, and the lower tests feed it to a
 * searcher, a page text cache and a result list model without opening a window. The panel tests
 * open a PDF in a real ReaderScreen, type into its search field and compare the searcher's current
 * match, the result list and the page in view. Searches and page loads finish through the event
 * loop, so tests wait or call the model's update directly before they read results.
 */
#include "pdf/pdf_text_searcher.h"
#include "ui/viewer/vm/pdf_page_text_cache.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/search_result_list_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/lsb/search_result_tile.h"
#include "ui/viewer/widgets/lsb/text_search_view.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/work_pool.h"

#include "support/written_pdf.h"
#include "ui/pdftools/widget_driver.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>

#include <functional>

namespace {

using WidgetDriver::find;

// "apple" is on pages 2 (twice) and 5, "banana" on page 3 only.
const QStringList kPages = {
    QStringLiteral("nothing to see"), QStringLiteral("an apple a day\nkeeps the apple tree"),
    QStringLiteral("banana split"),   QStringLiteral("cherry"),
    QStringLiteral("one more Apple"), QStringLiteral("the end"),
};

// Gives a test its own PDF made of kPages. Pages count from 1 and kPages from 0, so "banana split"
// at index 2 is page 3. Matches count from 0 through the whole document: "apple" gives matches 0
// and 1 on page 2 and match 2 on page 5, and the numbers expected further down rest on this.
class SearchFixture : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test goes on to open a PDF that
    // could not be written.
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        _path = _dir.filePath(QStringLiteral("fruit.pdf"));
        ASSERT_TRUE(written_pdf::withText(_path, kPages));
    }

    // Runs a search to its end.
    static void search(PdfTextSearcher& searcher, const QString& text) {
        // wait() counts just the signals that arrive while it waits, so this relies on finished
        // coming through the event loop and not from inside startSearch().
        QSignalSpy finished(&searcher, &PdfTextSearcher::finished);
        searcher.startSearch(text);
        ASSERT_TRUE(finished.wait(10000)) << text.toStdString();
    }

    // Removes the folder and the PDF in it when the fixture is destroyed.
    QTemporaryDir _dir;
    QString _path;
};

using SearchResultListTest = SearchFixture;

// Runs the searches of a case one after another and compares the whole row layout, once with a
// model that watches the search and once with a model built from a search that has already ended.
TEST_F(SearchResultListTest, ListsHeadersAndMatchesInPageOrder) {
    struct Case {
        const char* name;
        QStringList searches;
        bool modelMadeAfter; // the list is made once the searches are done
        // A negative number is the header of that page, and zero or more is the index of a match.
        // {-2, 0, 1, -5, 2} reads: header of page 2, matches 0 and 1, header of page 5, match 2.
        QList<int> rows;
    };
    const Case cases[] = {
        {"two pages", {"apple"}, false, {-2, 0, 1, -5, 2}},
        {"a new search restarts the list", {"apple", "banana"}, false, {-3, 0}},
        {"a list made after the search", {"apple"}, true, {-2, 0, 1, -5, 2}},
        {"no match", {"durian"}, false, {}},
    };
    for (const Case& c : cases) {
        PdfTextSearcher searcher(PdfDocument::open(_path));
        searcher.setDebounceInterval(0);
        PdfPageTextCache texts(searcher.document());
        // Declared after the searcher and the cache it is given pointers to, so it is destroyed
        // before them.
        std::unique_ptr<SearchResultListModel> model;
        if (!c.modelMadeAfter)
            model = std::make_unique<SearchResultListModel>(&searcher, &texts);
        for (const QString& text : c.searches)
            search(searcher, text);
        // A late model gets no update call, so its constructor has to fill the list from the
        // matches already found. A model that was there from the start is brought up to date by
        // hand instead of waiting for its next frame.
        if (c.modelMadeAfter)
            model = std::make_unique<SearchResultListModel>(&searcher, &texts);
        else
            model->_searchResultUpdated();
        EXPECT_EQ(model->listIndexToMatchIndex(), c.rows) << c.name;
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            if (c.rows[row] < 0)
                shown << model->index(row).data().toString();
        // Checks the way back from match to row. For "apple", match 2 must be found at row 4,
        // since two headers stand above it.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (c.rows[row] >= 0) {
                EXPECT_EQ(model->rowOfMatch(c.rows[row]), row) << c.name;
            }
        }
        // The header texts are compared for the "apple" cases, whose rows start with page 2. The
        // single header of the "banana" case is collected but not compared.
        if (!c.rows.isEmpty() && c.rows.first() == -2) {
            EXPECT_EQ(shown, (QStringList{"第 2 页", "第 5 页"})) << c.name;
        }
    }
}

TEST_F(SearchResultListTest, ProgressAppendsRowsAndNeverRebuildsTheList) {
    PdfTextSearcher searcher(PdfDocument::open(_path));
    searcher.setDebounceInterval(0);
    PdfPageTextCache texts(searcher.document());
    SearchResultListModel model(&searcher, &texts);
    // Attached after the model is built, so what the constructor does is not counted and the one
    // reset expected below belongs to the start of the search.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy pages(&searcher, &PdfTextSearcher::pageSearched);
    search(searcher, QStringLiteral("apple"));
    // Gives updates that the model has put off until after the finished signal time to run.
    QTest::qWait(50);
    EXPECT_EQ(resets.size(), 1) << "once, when the search started";
    // Rows may arrive in one batch or several, so just the lower bound is fixed. The total of 5 is
    // two headers and three matches.
    EXPECT_GE(inserted.size(), 1);
    EXPECT_EQ(model.rowCount(), 5);
    // One signal for each of the six pages, including those without a match.
    EXPECT_EQ(pages.size(), kPages.size());
}

// Splits the line around a match into the text before it, the match and the text after it.
// Neighbouring lines stay out, unless the match itself runs over a line break, in which case the
// rest of both lines is shown.
TEST(SearchTileTextTest, TakesTheLineAroundTheMatch) {
    struct Case {
        const char* name;
        QString text; // the page; null: not loaded yet
        QString query;
        SearchTileText expected;
    };
    const QString lines = QStringLiteral("first line\nthe quick brown fox jumps\nlast line");
    const Case cases[] = {
        {"middle of a long line", lines, "brown", {"the quick ", "brown", " fox jumps"}},
        {"first line of a page without breaks",
         "alpha beta gamma delta",
         "gamma",
         {"alpha beta ", "gamma", " delta"}},
        {"across two lines", lines, "jumps last", {"the quick brown fox ", "jumps\nlast", " line"}},
        {"at the very start", lines, "first", {"", "first", " line"}},
        {"at the end of a line", lines, "line", {"first ", "line", ""}},
        {"page text not loaded", QString(), "brown", {"", "brown", ""}},
    };
    for (const Case& c : cases) {
        // The null case still needs a match to work with, so it is searched in the sample lines
        // while the function under test gets no page text. It must then fall back on the text
        // stored in the match.
        const QString page = c.text.isNull() ? lines : c.text;
        const QList<TextRange> found = findTextMatches(page, c.query);
        ASSERT_FALSE(found.isEmpty()) << c.name;
        PdfTextMatch match;
        match.pageNumber = 1;
        match.range = found.first();
        // The end of a range is exclusive. "line" is first found in "first line" at 6 to 10, which
        // gives the four characters from 6 on.
        match.text = page.mid(match.range.start, match.range.end - match.range.start);
        EXPECT_EQ(createTextSpanForMatch(match, c.text.isNull() ? nullptr : &c.text), c.expected)
            << c.name;
    }
}

// Puts 480 characters before the match and 600 after it into 220 pixels, so both sides have to be
// shortened. The match itself is not cut.
TEST(SearchTileTextTest, LongLineIsCutAtBothEndsAroundTheMatch) {
    QFont font;
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const QString before = QString(QStringLiteral("lorem ipsum ")).repeated(40);
    const QString after = QString(QStringLiteral("dolor sit amet ")).repeated(40);
    const int width = 220;
    const auto [left, right] =
        SearchResultTile::fitAroundMatch(metrics, before, QStringLiteral("NEEDLE"), after, width);
    EXPECT_TRUE(left.startsWith(QChar(0x2026))) << left.toStdString();
    EXPECT_TRUE(right.endsWith(QChar(0x2026))) << right.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(left + QStringLiteral("NEEDLE") + right), width);
    // Without its leading ellipsis the left part must be the very end of the original text, and
    // likewise the right part must be the very start of its own.
    EXPECT_TRUE(before.endsWith(left.mid(1))) << "the text just before the match is kept";
    EXPECT_TRUE(after.startsWith(right.chopped(1)));

    const auto [shortLeft, shortRight] = SearchResultTile::fitAroundMatch(
        metrics, QStringLiteral("a "), QStringLiteral("b"), QStringLiteral(" c"), width);
    EXPECT_EQ(shortLeft + shortRight, QStringLiteral("a  c")) << "a short line is shown whole";
}

using PageTextCacheTest = SearchFixture;

// loadText() makes the caller a holder of the page and releaseText() takes one holder away. Twenty
// requests made before the event loop runs must share a single load, and the entry lives until the
// count is back at zero.
TEST_F(PageTextCacheTest, HoldersShareOneLoadAndTheLastReleaseDropsIt) {
    PdfPageTextCache cache(PdfDocument::open(_path));
    QObject context;
    QList<std::shared_ptr<const PdfPageText>> received;
    for (int i = 0; i < 20; ++i)
        cache.loadText(2, &context, [&](const auto& text) { received << text; });
    EXPECT_EQ(cache.loadsStarted(), 1);
    EXPECT_EQ(cache.holderCount(2), 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 20; }, 10000));
    for (const auto& text : received)
        EXPECT_EQ(text, received.first()) << "one text for all";
    ASSERT_NE(received.first(), nullptr);
    EXPECT_TRUE(received.first()->text().contains(QStringLiteral("apple tree")));

    // A holder that comes after the load gets the text at once, without another load.
    bool late = false;
    // The callback has to run inside this call, as nothing processes events before the check. It
    // also adds holder number 21.
    cache.loadText(2, &context, [&](const auto& text) { late = text == received.first(); });
    EXPECT_TRUE(late);
    EXPECT_EQ(cache.loadsStarted(), 1);

    // Twenty releases against 21 holders leave one, so the entry must still be there. The next
    // release drops it, and the text with it.
    for (int i = 0; i < 20; ++i)
        cache.releaseText(2);
    EXPECT_EQ(cache.entryCount(), 1);
    cache.releaseText(2);
    EXPECT_EQ(cache.entryCount(), 0);
    EXPECT_EQ(cache.text(2), nullptr);
}

TEST_F(PageTextCacheTest, AHolderGoneBeforeItsTextArrivesLeavesNothingBehind) {
    PdfPageTextCache cache(PdfDocument::open(_path));
    struct Case {
        const char* name;
        bool releaseFirst; // the holder lets go before the load ends
        bool contextGone;  // the object that asked is destroyed before the load ends
        bool expectCall;
        int entriesAfter;
    };
    // Releasing drops the entry even though its load is still running. Destroying the asker merely
    // silences the callback: it remains counted as a holder, so the entry stays until somebody
    // releases the page.
    const Case cases[] = {
        {"released while loading", true, false, false, 0},
        {"asker destroyed while loading", false, true, false, 1},
        {"held", false, false, true, 1},
    };
    int page = 2;
    for (const Case& c : cases) {
        auto context = std::make_unique<QObject>();
        bool called = false;
        cache.loadText(page, context.get(), [&](const auto&) { called = true; });
        if (c.releaseFirst)
            cache.releaseText(page);
        if (c.contextGone)
            context.reset();
        // First lets the worker threads finish, then runs the event loop so that results queued
        // for this thread are delivered. Without the second step a missing call would prove
        // nothing.
        workPool()->waitForDone();
        QTest::qWait(20);
        EXPECT_EQ(called, c.expectCall) << c.name;
        EXPECT_EQ(cache.entryCount(), c.entriesAfter) << c.name;
        if (c.entriesAfter > 0)
            cache.releaseText(page);
        EXPECT_EQ(cache.entryCount(), 0) << c.name;
        // The cases use pages 2, 3 and 4 in turn, so no case finds a text or a load left by the
        // one before.
        ++page;
    }
    // A page asked for again after such a release is loaded anew and arrives.
    std::shared_ptr<const PdfPageText> text;
    QObject context;
    cache.loadText(2, &context, [&](const auto& t) { text = t; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return text != nullptr; }, 10000));
    EXPECT_TRUE(text->text().contains(QStringLiteral("apple")));
}

// Page 4 starts as "cherry" and gets a recognised text, "durian", while it is held. Reloading has
// to replace the cached text without losing the existing holder.
TEST_F(PageTextCacheTest, APageWhoseTextChangedIsLoadedAgainForItsHolders) {
    // Shared with the cache on purpose: the new text must be set on the same document the cache
    // loads from.
    const std::shared_ptr<PdfDocument> document = PdfDocument::open(_path);
    PdfPageTextCache cache(document);
    QObject context;
    std::shared_ptr<const PdfPageText> first;
    cache.loadText(4, &context, [&](const auto& text) { first = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first != nullptr; }, 10000));
    EXPECT_EQ(first->text().trimmed(), QStringLiteral("cherry"));

    // Six characters need six boxes, and the one line covers characters 0 to 6 with the end
    // exclusive.
    const auto recognised = std::make_shared<const PdfPageText>(
        document->page(4), QStringLiteral("durian"), QList<QRectF>(6, QRectF(1, 1, 1, 1)),
        QList<PdfPageText::Line>{{0, 6, QRectF(1, 1, 6, 1)}});
    document->setRecognisedText(4, recognised);
    cache.reload(4);
    // A holder that comes while the page loads again waits for the new text.
    std::shared_ptr<const PdfPageText> later;
    cache.loadText(4, &context, [&](const auto& text) { later = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later != nullptr; }, 10000));
    // Compares pointers, so the cache has to hand out the very object set on the document and not
    // an equal copy.
    EXPECT_EQ(later, recognised);
    EXPECT_EQ(cache.text(4), recognised);
    // The first request and the later one make two holders; the reload in between adds none.
    EXPECT_EQ(cache.holderCount(4), 2);
    // A page nobody holds is not loaded.
    const int loads = cache.loadsStarted();
    cache.reload(5);
    EXPECT_EQ(cache.loadsStarted(), loads);
}

// The search panel of a real reader tab.
class SearchPanelTest : public SearchFixture {
protected:
    // Builds a shown reader tab, waits for its document and opens the search panel. The toggle
    // opens the panel because a new tab starts with it closed. Calling this again replaces the tab
    // with a fresh one.
    void open(const QString& path) {
        auto book = std::make_shared<Book>();
        book->path = path;
        book->name = QStringLiteral("fruit");
        book->lastReadPage = 1;
        _screen = std::make_unique<ReaderScreen>(book);
        _screen->resize(1100, 700);
        _screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_screen.get()));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return _screen->pdfViewer()->document() != nullptr; }, 10000));
        _screen->readerViewModel()->textSearcher()->setDebounceInterval(0);
        _screen->sideViewModel()->toggleOutline(SideViewModel::kSearchPanel);
    }

    void type(const QString& text) {
        auto* field = find<QLineEdit>(_screen.get(), QStringLiteral("搜索 PDF 内容"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
        PdfTextSearcher* searcher = _screen->readerViewModel()->textSearcher();
        // Checking isRunning() alone is not enough: just after the last key the searcher may be
        // idle with an earlier text. Comparing the text as well waits for the search of the whole
        // word.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !searcher->isRunning() && searcher->searchText() == text; }, 10000));
        QTest::qWait(50); // the list follows at the next frame
    }

    TextSearchView* view() const { return _screen->findChild<TextSearchView*>(); }

    // What a screen reader hears for each row of the result list.
    QStringList rowNames() const {
        // Goes through the accessibility interface of the list, so it covers headers and tiles
        // alike. The result is empty while no list can be found, which lets callers poll it.
        QStringList names;
        auto* list = find<QListView>(_screen.get(), QStringLiteral("搜索结果"));
        if (!list)
            return names;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface* child = iface->child(i))
                names << child->text(QAccessible::Name);
        return names;
    }

    std::unique_ptr<ReaderScreen> _screen;
};

TEST_F(SearchPanelTest, TypingListsTheMatchesWithTheirLines) {
    open(_path);
    type(QStringLiteral("apple"));
    ASSERT_NE(view(), nullptr);
    for (const char* name : {"上一个匹配", "下一个匹配", "搜索结果"})
        EXPECT_NE(find(_screen.get(), QString::fromUtf8(name)), nullptr) << name;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return rowNames() == QStringList{"第 2 页", "an apple a day", "keeps the apple tree",
                                             "第 5 页", "one more Apple"};
        },
        5000))
        << rowNames().join(" | ").toStdString();

    // Pressing a tile chooses its match.
    QListView* list = view()->list();
    // Row 0 is the header of page 2 and rows 1 and 2 are its matches, so pressing row 2 must
    // select match 1.
    const QRect tile = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tile.center());
    EXPECT_EQ(_screen->readerViewModel()->textSearcher()->currentMatchIndex(), 1);

    // Clearing the field hides the results and takes the matches off the pages.
    find<QLineEdit>(_screen.get(), QStringLiteral("搜索 PDF 内容"))->clear();
    QApplication::processEvents();
    EXPECT_FALSE(view()->isVisible());
    EXPECT_TRUE(_screen->readerViewModel()->textSearcher()->matches().isEmpty());
}

TEST_F(SearchPanelTest, PreviousAndNextFollowTheCurrentMatch) {
    open(_path);
    type(QStringLiteral("apple"));
    PdfTextSearcher* searcher = _screen->readerViewModel()->textSearcher();
    QToolButton* previous = view()->previousButton();
    QToolButton* next = view()->nextButton();
    struct Step {
        QToolButton* press; // null: look only
        int current;
        bool previousEnabled;
        bool nextEnabled;
    };
    // The steps build on each other: two presses of next reach match 2, a third changes nothing,
    // and two presses of previous lead back to match 0, where previous is disabled.
    const Step steps[] = {
        {nullptr, 0, false, true}, // the search went to the first match
        {next, 1, true, true},     {next, 2, true, true},
        {next, 2, true, true}, // on the last match next stays enabled and stays there
        {previous, 1, true, true}, {previous, 0, false, true},
    };
    for (const Step& s : steps) {
        if (s.press)
            WidgetDriver::click(s.press);
        EXPECT_EQ(searcher->currentMatchIndex(), s.current);
        EXPECT_EQ(previous->isEnabled(), s.previousEnabled) << s.current;
        EXPECT_EQ(next->isEnabled(), s.nextEnabled) << s.current;
    }
}

// clear() and setText() emit textChanged but not textEdited, so the panel has to react to changes
// made by code as well as to typing. Searching for the same word must not be skipped as a
// repetition.
TEST_F(SearchPanelTest, ReopenedSearchShowsItsMatchesAgain) {
    open(_path);
    type(QStringLiteral("apple"));
    auto* field = find<QLineEdit>(_screen.get(), QStringLiteral("搜索 PDF 内容"));
    field->clear();
    // The same word again after clearing: searched anew, listed as before.
    field->setText(QStringLiteral("apple"));
    PdfTextSearcher* searcher = _screen->readerViewModel()->textSearcher();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !searcher->isRunning(); }, 10000));
    view()->model()->_searchResultUpdated();
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(view()->model()->rowCount(), 5);
}

TEST_F(SearchPanelTest, TheFieldHasTheFocusHoweverThePanelOpens) {
    open(_path);
    SideViewModel* side = _screen->sideViewModel();
    side->toggleOutline(SideViewModel::kSearchPanel); // closed again
    // Shortcuts and keyboard focus work in the active window, so the tab is made active before
    // keys are sent.
    QApplication::setActiveWindow(_screen.get());
    auto* field = find<QLineEdit>(_screen.get(), QStringLiteral("搜索 PDF 内容"));
    const struct {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        {"Ctrl+F", [&] { QTest::keyClick(_screen.get(), Qt::Key_F, Qt::ControlModifier); }},
        {"the rail's button",
         [&] {
             const auto buttons = WidgetDriver::findAll<QToolButton>(_screen.get(), "搜索");
             ASSERT_FALSE(buttons.isEmpty());
             buttons.first()->click();
         }},
        {"the side model", [&] { side->toggleOutline(SideViewModel::kSearchPanel); }},
        {"from the outline panel",
         [&] {
             // Two toggles with different panels: the first opens the outline, the second switches
             // to the search instead of closing the side bar.
             side->toggleOutline(SideViewModel::kOutlinePanel);
             side->toggleOutline(SideViewModel::kSearchPanel);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Moves the focus away first, so that finding it in the field later proves that opening
        // the panel put it there.
        _screen->pdfViewer()->setFocus();
        way.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
        EXPECT_TRUE(side->leftPanelVisible());
        EXPECT_EQ(side->leftPanelIndex(), SideViewModel::kSearchPanel);
        // Ctrl+F on the open panel keeps it open and brings the focus back to the field.
        field->setText(QStringLiteral("x"));
        _screen->pdfViewer()->setFocus();
        QTest::keyClick(_screen.get(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(side->leftPanelVisible());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->selectedText(), QStringLiteral("x")) << "ready to be typed over";
        field->clear();
        // Closes the panel again, because the next way has to start from a closed one.
        side->toggleOutline(SideViewModel::kSearchPanel);
        ASSERT_FALSE(side->leftPanelVisible());
    }
}

// Each step continues from the match the previous one reached. The position label counts from 1,
// so match 1 of three reads "第 2 / 3 处".
TEST_F(SearchPanelTest, KeysMoveThroughTheMatchesAndEscapeClosesTheSearch) {
    open(_path);
    QApplication::setActiveWindow(_screen.get());
    type(QStringLiteral("apple"));
    PdfTextSearcher* searcher = _screen->readerViewModel()->textSearcher();
    auto* field = find<QLineEdit>(_screen.get(), QStringLiteral("搜索 PDF 内容"));
    QWidget* page = _screen->pdfViewer();
    const struct {
        const char* name;
        QWidget* target; // where the key is pressed
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int current;
        const char* position;
    } steps[] = {
        {"Enter", field, Qt::Key_Return, Qt::NoModifier, 1, "第 2 / 3 处"},
        {"Enter again", field, Qt::Key_Return, Qt::NoModifier, 2, "第 3 / 3 处"},
        {"Enter on the last", field, Qt::Key_Return, Qt::NoModifier, 2, "第 3 / 3 处"},
        {"Shift+Enter", field, Qt::Key_Return, Qt::ShiftModifier, 1, "第 2 / 3 处"},
        {"Shift+F3 on the page", page, Qt::Key_F3, Qt::ShiftModifier, 0, "第 1 / 3 处"},
        {"F3 on the page", page, Qt::Key_F3, Qt::NoModifier, 1, "第 2 / 3 处"},
        {"F3 in the field", field, Qt::Key_F3, Qt::NoModifier, 2, "第 3 / 3 处"},
    };
    EXPECT_EQ(view()->positionLabel()->text(), QStringLiteral("第 1 / 3 处"));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.target->setFocus();
        QTest::keyClick(step.target, step.key, step.modifiers);
        EXPECT_EQ(searcher->currentMatchIndex(), step.current);
        // Updates the model by hand so that the label can be read at once, without waiting for a
        // frame.
        view()->model()->_searchResultUpdated();
        EXPECT_EQ(view()->positionLabel()->text(), QString::fromUtf8(step.position));
    }
    EXPECT_EQ(field->text(), QStringLiteral("apple")) << "Enter only moves";

    // Escape in the field closes the panel and takes the marks off the pages.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(_screen->sideViewModel()->leftPanelVisible());
    EXPECT_TRUE(searcher->matches().isEmpty());
    // F3 with the panel closed does nothing.
    QTest::keyClick(page, Qt::Key_F3);
    // With the matches gone there is no current match, which the searcher reports as -1.
    EXPECT_EQ(searcher->currentMatchIndex(), -1);
}

TEST_F(SearchPanelTest, MarksLeaveThePagesWhenTheSearchEnds) {
    open(_path);
    PdfTextSearcher* searcher = _screen->readerViewModel()->textSearcher();
    SideViewModel* side = _screen->sideViewModel();
    auto* field = find<QLineEdit>(_screen.get(), QStringLiteral("搜索 PDF 内容"));
    const struct {
        const char* name;
        std::function<void()> end;
        bool keepsText; // reopening searches the same words again
    } ways[] = {
        {"the field cleared", [&] { field->clear(); }, false},
        {"the panel closed", [&] { side->toggleOutline(SideViewModel::kSearchPanel); }, true},
        {"another panel chosen", [&] { side->toggleOutline(SideViewModel::kThumbnailPanel); },
         true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Toggling a panel that is already shown would close it, so this happens just when the
        // search panel is not the one in view.
        if (!side->leftPanelVisible() || side->leftPanelIndex() != SideViewModel::kSearchPanel)
            side->toggleOutline(SideViewModel::kSearchPanel);
        type(QStringLiteral("apple"));
        ASSERT_EQ(searcher->matches().size(), 3);
        way.end();
        // Checked without waiting: ending the search has to clear the matches and stop the run
        // before the call returns.
        EXPECT_TRUE(searcher->matches().isEmpty());
        EXPECT_FALSE(searcher->isRunning());
        if (!way.keepsText)
            continue;
        // Opens the closed panel again, or switches back from the thumbnails. The word is still in
        // the field, and its three matches must return without typing.
        side->toggleOutline(SideViewModel::kSearchPanel);
        EXPECT_EQ(field->text(), QStringLiteral("apple"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !searcher->isRunning() && searcher->matches().size() == 3; }, 10000));
    }
}

// Picks the first match on the page in view or after it. From page 3 that is match 2 on page 5;
// from page 6 nothing follows, so it wraps round to match 0 on page 2.
TEST_F(SearchPanelTest, ANewSearchShowsTheFirstMatchFromThePageInView) {
    // "apple" is on pages 2 and 5.
    const struct {
        int page;    // the page in view when the search starts
        int current; // the first match shown
    } cases[] = {{1, 0}, {3, 2}, {5, 2}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        open(_path);
        _screen->readerViewModel()->controller()->jumpToPage(c.page);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return _screen->pdfViewer()->currentPage() == std::optional<int>(c.page); },
            5000));
        type(QStringLiteral("apple"));
        EXPECT_EQ(_screen->readerViewModel()->textSearcher()->currentMatchIndex(), c.current);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto shown = _screen->pdfViewer()->currentPage();
                return shown && *shown == (c.current == 2 ? 5 : 2);
            },
            5000))
            << "the view goes to that match";
    }
}

TEST_F(SearchPanelTest, TheFirstMatchShownIsScrolledIntoTheList) {
    open(_path);
    // Too low for the five rows of "apple": the last one, page 5's, is below the list's view.
    _screen->resize(1100, 330);
    _screen->readerViewModel()->controller()->jumpToPage(5);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return _screen->pdfViewer()->currentPage() == std::optional<int>(5); }, 5000));
    type(QStringLiteral("apple"));
    ASSERT_EQ(_screen->readerViewModel()->textSearcher()->currentMatchIndex(), 2);
    QListView* list = view()->list();
    const int row = view()->model()->rowOfMatch(2);
    // Proves that the case tests something: the bottom of row 4 lies at five row heights, which
    // must exceed the visible height. Otherwise the row would be in view without any scrolling.
    ASSERT_GT((row + 1) * SearchResultListModel::kRowHeight, list->viewport()->height())
        << "the case needs a row out of view";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return list->viewport()->rect().contains(
                list->visualRect(list->model()->index(row, 0)));
        },
        5000));
}

// Uses three scanned pages instead of the fixture's PDF. type() returns once the search has ended,
// so the message is checked against a finished search and not one still under way.
TEST_F(SearchPanelTest, APdfWithoutTextSaysNothingWasFound) {
    const QString scan = _dir.filePath(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(written_pdf::scanned(scan, 3));
    open(scan);
    type(QStringLiteral("apple"));
    auto* none = find<QLabel>(_screen.get(), QStringLiteral("没有找到匹配项"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(view()->model()->rowCount(), 0);
}

} // namespace
