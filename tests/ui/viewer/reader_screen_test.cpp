/*
 * Runs the real ReaderScreen offscreen or on a desktop against PDF files and checks what a reader
 * would see and what ends up in the book. The fixture's open() shows a screen and waits for its
 * document or an error, after which a test drives the view model, scroll bar or mouse. Loading,
 * navigation and searching finish later in the event loop, so steps are separated by settle() or
 * waitUntil() before anything is measured. Dialogs that hold up the test are answered from a
 * timer. Tests that touch application-wide state, such as URL handlers, preferences or the tab
 * controller, put it back at their end.
 */
#include "ai/chat_settings.h"
#include "data/repositories/archive_repository.h"
#include "pdf/pdf_text_searcher.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/tabs/new_tabbed_view_controller.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/link_confirm_dialog.h"
#include "ui/viewer/widgets/lsb/left_expanded_side_bar.h"
#include "ui/viewer/widgets/lsb/left_folded_sidebar.h"
#include "ui/viewer/widgets/password_dialog.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "ui/viewer/widgets/rsb/ai_chat_view.h"
#include "ui/viewer/widgets/rsb/chat_composer.h"
#include "ui/viewer/widgets/rsb/r_side_bar.h"
#include "ui/viewer/widgets/scroll_thumb.h"
#include "utils/preferences.h"

#include "pdf/pdf_fixture.h"
#include "support/reader_layout.h"
#include "support/test_http_server.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Keeps the event loop running while it polls, so timers, animations and loaded results get
// through. Returns false once the time is up, which the callers turn into a failure with
// ASSERT_TRUE.
bool waitUntil(const std::function<bool()>& condition, int ms = 15000) {
    return QTest::qWaitFor(condition, ms);
}

// Books made here share one md5, so a test that looks at its own annotation file has to set
// another, as the one on closing a tab does. Callers that pass an empty name replace the path
// afterwards.
BookPtr bookFor(const QString& corpusFile, int lastReadPage) {
    auto book = std::make_shared<Book>();
    book->md5 = QStringLiteral("00000000000000000000000000000000");
    book->name = corpusFile;
    book->path = test_paths::corpus(QStringLiteral("real/") + corpusFile);
    book->lastReadPage = lastReadPage;
    return book;
}

// Records the web addresses the program hands to the system instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Adds up over both rounds of the link test: empty after the refusal, one entry after the
    // consent.
    QList<QUrl> opened;
public Q_SLOTS:
    // Qt calls this through its name, given as a string to setUrlHandler(). It must therefore
    // remain a slot that takes a QUrl, and the moc output included at the end of the file is
    // needed for it.
    void open(const QUrl& url) { opened << url; }
};

// Holds one screen at a time. The accessors read through it, so pointers taken from viewer() or
// reader() end with the screen when a test opens the next book.
class ReaderScreenTest : public ::testing::Test {
protected:
    // May be called repeatedly in one test, and each call replaces the screen. An ASSERT in here
    // leaves only this function and not the calling test, which is why some tests check document()
    // again.
    void open(const BookPtr& book) {
        // Set before the screen is built, so that it starts out in the layout the positions in
        // these tests assume.
        reader_layout::useContinuousLayout();
        _screen = std::make_unique<ReaderScreen>(book);
        _screen->resize(1000, 700);
        _screen->show();
        // Waits for either outcome, since a broken file or a refused password ends in an error
        // text and no document.
        ASSERT_TRUE(
            waitUntil([&] { return viewer()->document() || !viewer()->errorText().isEmpty(); }));
        QApplication::processEvents();
    }
    CustomPdfViewer* viewer() const { return _screen->pdfViewer(); }
    ReaderViewModel* reader() const { return _screen->readerViewModel(); }
    // Call after any move and before measuring. Positions read during the animation would be
    // somewhere between start and end.
    void settle() {
        ASSERT_TRUE(waitUntil([&] { return !viewer()->isNavigating(); }));
        QApplication::processEvents();
    }

    std::unique_ptr<ReaderScreen> _screen;
};

TEST_F(ReaderScreenTest, OpensAtTheLastReadPageAndCountsThePages) {
    // Stored pages outside the document are pulled to the nearest real one: 0 and -3 become 1, and
    // 9999 becomes 516, the last page.
    const std::pair<int, int> cases[] = {{0, 1}, {12, 12}, {-3, 1}, {9999, 516}};
    for (const auto& [stored, shown] : cases) {
        const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), stored);
        open(book);
        EXPECT_EQ(viewer()->currentPage(), shown) << stored;
        // The book was created without a page count, so opening it has to fill this in.
        EXPECT_EQ(book->totalPages, 516);
        EXPECT_EQ(viewer()->scrollThumb()->isVisible(), true);
        // Page 1 is 100 pixels narrower than the view.
        EXPECT_NEAR(viewer()->pageRectInView(1).width(), viewer()->viewport()->width() - 100, 1.0);
    }
}

TEST_F(ReaderScreenTest, PageButtonsStopAtBothEndsAndAlignTheLastPageAtTheBottom) {
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 1);
    open(book);
    // Already on the first page, so this has to leave both the book and the position as they were.
    reader()->goToPreviousPage();
    settle();
    EXPECT_EQ(book->lastReadPage, 1);
    EXPECT_NEAR(viewer()->pageRectInView(1).top(), 0, 1.0);

    reader()->goToNextPage();
    settle();
    EXPECT_EQ(book->lastReadPage, 2);
    EXPECT_NEAR(viewer()->pageRectInView(2).top(), 0, 1.0) << "a page's top goes to the view's top";

    // A zoom still animating when the move starts must not spoil where the move ends.
    reader()->zoomUp();
    reader()->controller()->goToPage(516);
    settle();
    // settle() watches only the navigation. The extra time lets a zoom animation run on, so that a
    // late shift would show in the checks below.
    QTest::qWait(250);
    // On the last page there is nowhere to go, and the page must stay aligned with the bottom of
    // the view.
    reader()->goToNextPage();
    settle();
    EXPECT_EQ(book->lastReadPage, 516);
    EXPECT_NEAR(viewer()->pageRectInView(516).bottom(), viewer()->viewport()->height(), 1.0);
}

// Two pages per row move by rows: from either page of a row to the left page of the next, and
// they stop at both ends.
TEST_F(ReaderScreenTest, DoublePageModeMovesByRows) {
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 1);
    open(book);
    reader()->setDoublePageMode(true);
    // Rows are 1 and 2, 3 and 4, up to 515 and 516. From 4, next goes to 5, the left page of the
    // following row. In the first and last row the page stays as it is, so previous from 2 keeps 2
    // and does not fall back to 1.
    const struct {
        int from;
        bool next;
        int shown;
    } cases[] = {
        {3, true, 5},  {4, true, 5}, {5, false, 3},    {6, false, 3},    {1, false, 1},
        {2, false, 2}, {1, true, 3}, {515, true, 515}, {513, true, 515}, {515, false, 513},
    };
    for (const auto& c : cases) {
        reader()->controller()->goToPage(c.from);
        settle();
        // Going to a right-hand page directly keeps that page number. Without this check a case
        // starting at 4 or 6 could quietly run from the row's left page.
        ASSERT_EQ(book->lastReadPage, c.from);
        c.next ? reader()->goToNextPage() : reader()->goToPreviousPage();
        settle();
        EXPECT_EQ(book->lastReadPage, c.shown) << c.from << (c.next ? " next" : " previous");
        EXPECT_TRUE(viewer()->pageRectInView(c.shown).intersects(viewer()->viewport()->rect()));
    }
}

TEST_F(ReaderScreenTest, ScrollingWritesTheNewPageIntoTheBook) {
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 4);
    open(book);
    EXPECT_EQ(book->lastReadPage, 4);
    // The rectangle is relative to the view, so adding the scroll position turns it into a value
    // for the scroll bar.
    const double page5 = viewer()->pageRectInView(5).top() + viewer()->verticalScrollBar()->value();
    viewer()->verticalScrollBar()->setValue(int(page5));
    QApplication::processEvents();
    EXPECT_EQ(book->lastReadPage, 5);
    EXPECT_EQ(viewer()->currentPage(), 5);
}

TEST_F(ReaderScreenTest, ASelectionOverTwoPagesGivesOneRangeSetPerPage) {
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 2);
    open(book);
    // Show the end of page 2 and the start of page 3.
    const QRectF page2 = viewer()->pageRectInView(2);
    // Half a page down brings both pages into view, which is what gets their texts loaded.
    // Selecting needs those texts, hence the wait below.
    viewer()->verticalScrollBar()->setValue(viewer()->verticalScrollBar()->value() +
                                            int(page2.height() / 2));
    ASSERT_TRUE(waitUntil(
        [&] { return viewer()->contentLoader()->text(2) && viewer()->contentLoader()->text(3); }));
    QList<QList<PageTextRanges>> reported;
    QObject::connect(viewer(), &PdfView::selectionChanged, viewer(),
                     [&](const QList<PageTextRanges>& s) { reported << s; });
    // From the middle of a line in the middle of page 2 into the second line of page 3.
    const auto text2 = viewer()->contentLoader()->text(2);
    const auto text3 = viewer()->contentLoader()->text(3);
    // Guards the line indexes used below: the middle line of page 2 and the second line of page 3.
    ASSERT_GT(text2->lines().size(), 4);
    ASSERT_GT(text3->lines().size(), 2);
    viewer()->selectBetween({2, text2->lines()[text2->lines().size() / 2].bounds.center()},
                            {3, text3->lines()[1].bounds.center()});
    const QList<PageTextRanges> selection = viewer()->selection();
    ASSERT_EQ(selection.size(), 2);
    EXPECT_EQ(selection[0].pageNumber, 2);
    EXPECT_EQ(selection[1].pageNumber, 3);
    // The selection leaves page 2 downwards, so that page's last range must reach the end of its
    // text and the first range on page 3 must start at 0.
    EXPECT_EQ(selection[0].ranges.last().end, selection[0].pageText.size())
        << "the first page's part runs to the end of its text";
    EXPECT_EQ(selection[1].ranges.first().start, 0);
    // One selection gives one signal that carries both pages, not one signal per page.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].size(), 2);
    EXPECT_EQ(_screen->markerViewModel()->selectedRanges().size(), 2)
        << "the annotation model holds the selection, one entry per page";

    // The copy shortcut goes to the widget that has the focus.
    viewer()->setFocus();
    QTest::keyClick(viewer(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_EQ(copied, viewer()->selectedText());
    // The selection spans several lines, so the copied text must keep its line breaks.
    EXPECT_TRUE(copied.contains('\n'));
}

TEST_F(ReaderScreenTest, TheChatAsksAboutTheSelectionOrElseTheCurrentPage) {
    // Stands in for the chat service, so that the request can be read back. Its address is put
    // into the preferences before the screen is created.
    TestHttpServer server;
    server.respond("/v1/chat/completions",
                   CannedResponse::json(R"({"choices":[{"message":{"content":"好的"}}]})"));
    openPreferences()->setValue(ChatSettings::kBaseUrlKey, server.baseUrl() + "/v1");
    open(bookFor(QStringLiteral("pgfmanual.pdf"), 12));
    settle();
    _screen->sideViewModel()->toggleROutline(SideViewModel::kChatPanel);
    auto* chat = qobject_cast<AiChatView*>(_screen->rightPanel()->currentPanel());
    ASSERT_NE(chat, nullptr);
    QPlainTextEdit* input = chat->composer()->input();
    const int page = viewer()->currentPage().value_or(0);
    // Read straight from the document as the expected text, independently of the view's loader
    // that is waited for below.
    const auto pageText = viewer()->document()->pageText(page);
    ASSERT_TRUE(pageText && pageText->lines().size() > 4);
    // The view loads a page's text once the page is shown.
    ASSERT_TRUE(waitUntil([&] { return viewer()->contentLoader()->text(page) != nullptr; }));

    // No selection: the page's text.
    chat->composer()->askSelectionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !input->toPlainText().isEmpty(); }));
    const QString firstLine = pageText->text().trimmed().section('\n', 0, 0);
    EXPECT_TRUE(input->toPlainText().startsWith("> " + firstLine))
        << input->toPlainText().toStdString();

    // A selection: just that, quoted, and sent with the question.
    input->clear();
    // From the top left of the third line to the bottom right of the fourth, so the selection
    // includes a line break and the quoting of following lines is put to the test.
    viewer()->selectBetween({page, pageText->lines()[2].bounds.topLeft()},
                            {page, pageText->lines()[3].bounds.bottomRight()});
    const QString selected = viewer()->selectedText();
    ASSERT_TRUE(selected.contains('\n'));
    chat->composer()->askSelectionButton()->click();
    // Each line gets its own quote mark and a blank line closes the quote: "a\nb" becomes "> a\n>
    // b\n\n". The question typed next then stands outside the quote.
    EXPECT_EQ(input->toPlainText(), "> " + selected.trimmed().replace("\n", "\n> ") + "\n\n");
    input->insertPlainText("这段说的是什么？");
    chat->composer()->sendButton()->click();
    // The chat counts as typing until the answer is in, so by then the request has reached the
    // server.
    ASSERT_TRUE(waitUntil([&] { return !chat->isTyping(); }));
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonArray messages = QJsonDocument::fromJson(server.requests().first().body)
                                    .object()
                                    .value("messages")
                                    .toArray();
    // The question is the last message sent. Only the first line of the selection is looked for in
    // it, which avoids the quote marks between lines.
    const QString question = messages.last().toObject().value("content").toString();
    EXPECT_TRUE(question.endsWith("这段说的是什么？"));
    EXPECT_TRUE(question.contains(selected.trimmed().section('\n', 0, 0)));
    // The preferences outlive this test, and the address in them belongs to a server that stops
    // with it.
    openPreferences()->clear();
}

TEST_F(ReaderScreenTest, WebLinksAskFirstAndInDocumentLinksJump) {
    // hyperref.pdf: find a page with a web link and one with a link into the document.
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 1);
    open(book);
    std::optional<std::pair<int, PdfLink>> web, internal;
    // Stops at the first page where both kinds have been found. Thirty pages bound the search, and
    // the assertion below fails if one kind is missing.
    for (int page = 1; page <= 30 && (!web || !internal); ++page)
        for (const PdfLink& link : viewer()->document()->links(page)) {
            if (!web && link.url.startsWith(QStringLiteral("http")))
                web = std::make_pair(page, link);
            // A target more than two pages ahead makes sure that arriving there cannot be confused
            // with staying near the link.
            if (!internal && link.destination && link.destination->pageNumber > page + 2)
                internal = std::make_pair(page, link);
        }
    ASSERT_TRUE(web && internal);

    UrlCatcher catcher;
    // Diverts QDesktopServices::openUrl() for both schemes, so no browser starts during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // Brings the link into view and clicks its centre with a real mouse event. It waits for the
    // loader's links first, because the view cannot react to a link it has not loaded.
    auto clickLink = [&](const std::pair<int, PdfLink>& target) {
        reader()->controller()->goToPage(target.first);
        settle();
        ASSERT_TRUE(
            waitUntil([&] { return !viewer()->contentLoader()->links(target.first).isEmpty(); }));
        QRectF rect = viewer()
                          ->document()
                          ->page(target.first)
                          .unitsToView(target.second.rect, viewer()->pageRectInView(target.first));
        if (!viewer()->viewport()->rect().contains(rect.center().toPoint())) {
            // Places the link's centre about 300 pixels below the top of the view: a centre at 900
            // scrolls down by 600. The rectangle has to be computed again afterwards, since the
            // page has moved under it.
            viewer()->verticalScrollBar()->setValue(viewer()->verticalScrollBar()->value() +
                                                    int(rect.center().y()) - 300);
            QApplication::processEvents();
            rect = viewer()
                       ->document()
                       ->page(target.first)
                       .unitsToView(target.second.rect, viewer()->pageRectInView(target.first));
        }
        QTest::mouseClick(viewer()->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    };
    // Refusal comes first, so the count of opened addresses goes from 0 to 1.
    for (const bool go : {false, true}) {
        bool asked = false;
        // The dialog must be answered before the click returns, so the answer comes from a timer
        // that fires inside the dialog's own event loop. It looks through the top-level widgets
        // every 20 ms until the dialog is visible.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<LinkConfirmDialog*>(w);
                    dialog && dialog->isVisible()) {
                    asked = true;
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("要打开此链接吗？"));
                    EXPECT_TRUE(dialog->cancelButton()->isDefault());
                    if (go) {
                        dialog->goButton()->click();
                    } else {
                        // Enter answers no.
                        QTest::keyClick(dialog, Qt::Key_Return);
                    }
                }
        });
        answer.start();
        clickLink(*web);
        answer.stop();
        EXPECT_TRUE(asked);
        EXPECT_EQ(catcher.opened.size(), go ? 1 : 0);
    }
    EXPECT_EQ(catcher.opened.first().toString(), web->second.url);
    // The catcher is a local object, so Qt must forget it before the test ends.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    // A link within the document jumps without a question. No timer is running here to answer one.
    clickLink(*internal);
    settle();
    EXPECT_EQ(book->lastReadPage, internal->second.destination->pageNumber);
}

TEST_F(ReaderScreenTest, AFileThatCannotBeOpenedSaysSoAndTheReaderStillWorks) {
    // One path does not exist and two files are damaged. A damaged file may still open, so an
    // error text is demanded only when there is no document.
    for (const QString& path :
         {QStringLiteral("/nonexistent/moved-away.pdf"),
          test_paths::corpus(QStringLiteral("broken/xref_command_missing.pdf")),
          test_paths::corpus(QStringLiteral("broken/GHOSTSCRIPT-698804-1-fuzzed.pdf"))}) {
        auto book = bookFor(QString(), 3);
        book->path = path;
        open(book);
        if (!viewer()->document()) {
            EXPECT_FALSE(viewer()->errorText().isEmpty()) << path.toStdString();
        }
        // These commands must also be harmless when nothing could be loaded.
        reader()->goToNextPage();
        reader()->zoomUp();
        QApplication::processEvents();
        viewer()->grab(); // paints without crashing
    }
}

TEST_F(ReaderScreenTest, ASearchShowsItsFirstMatchAndMarksItOnThePage) {
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 1);
    open(book);
    reader()->toggleSearch(QStringLiteral("pdfborderstyle"));
    EXPECT_TRUE(reader()->isSearchActive());
    PdfTextSearcher* searcher = reader()->textSearcher();
    ASSERT_NE(searcher, nullptr);
    // The search itself moves the view to the first match, so both the result and the end of that
    // move are awaited.
    ASSERT_TRUE(
        waitUntil([&] { return !searcher->matches().isEmpty() && !viewer()->isNavigating(); }));
    const PdfTextMatch first = searcher->matches().first();
    // The book starts on page 1. A first match on that page would not show that the search moved
    // anywhere.
    ASSERT_GT(first.pageNumber, 1);
    settle();
    EXPECT_EQ(book->lastReadPage, first.pageNumber);

    // The match is painted over the page: its middle is no longer the page's own colour.
    const QRectF page = viewer()->pageRectInView(first.pageNumber);
    const QPointF middle = viewer()
                               ->document()
                               ->page(first.pageNumber)
                               .unitsToView(first.rects.first(), page)
                               .center();
    ASSERT_TRUE(viewer()->viewport()->rect().contains(middle.toPoint()));
    // Taken while the match is marked. The view must not move before the second picture, as the
    // same pixel is compared in both.
    const QImage marked = viewer()->viewport()->grab().toImage();
    // Ending the search takes the mark off the page.
    reader()->toggleSearch(QString());
    ASSERT_TRUE(waitUntil([&] { return searcher->matches().isEmpty(); }));
    QApplication::processEvents();
    const QImage plain = viewer()->viewport()->grab().toImage();
    // The grabbed image is in device pixels while the position is in widget coordinates. At a
    // ratio of 2 the point (100, 50) is read at (200, 100).
    const QPoint at = (middle * marked.devicePixelRatio()).toPoint();
    EXPECT_NE(marked.pixel(at), plain.pixel(at));
}

TEST_F(ReaderScreenTest, UnfoldedRailsLieBesideThePanelsContentNotOverIt) {
    open(bookFor(QStringLiteral("hyperref.pdf"), 1));
    SideViewModel* side = _screen->sideViewModel();
    // Both sides need an open panel, since the check is about a rail growing next to a panel's
    // content.
    side->toggleOutline(SideViewModel::kSearchPanel);
    side->toggleROutline(SideViewModel::kTranslationPanel);
    QApplication::processEvents();
    const auto strips = _screen->findChildren<HoverStrip*>();
    ASSERT_EQ(strips.size(), 2);
    auto* left = _screen->findChild<LeftExpandedSideBar*>();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->currentPanel(), nullptr);
    ASSERT_NE(_screen->rightPanel()->currentPanel(), nullptr);
    for (HoverStrip* strip : strips) {
        const bool isLeft = qobject_cast<LeftFoldedSidebar*>(strip) != nullptr;
        SCOPED_TRACE(isLeft ? "left rail" : "right strip");
        QWidget* content = isLeft ? left->currentPanel() : _screen->rightPanel()->currentPanel();
        // The width grows by and by, so the positions are read only after the full width is
        // reached.
        strip->setExpanded(true);
        ASSERT_TRUE(waitUntil([&] { return strip->width() == strip->expandedWidth(); }));
        // Both rectangles are mapped into the screen's coordinates. In their own parents'
        // coordinates an overlap would mean nothing.
        const QRect rail(strip->mapTo(_screen.get(), QPoint(0, 0)), strip->size());
        const QRect panel(content->mapTo(_screen.get(), QPoint(0, 0)), content->size());
        EXPECT_FALSE(rail.intersects(panel)) << "the rail covers the panel's edge";
        // The content is one pixel narrower than the side bar's fixed width, and an expanded rail
        // must not take more from it.
        EXPECT_EQ(content->width(), (isLeft ? LeftExpandedSideBar::kWidth : RSideBar::kWidth) - 1)
            << "the panel keeps its own width inside";
        strip->setExpanded(false);
    }
}

// A link to another PDF beside the document ("file:target.pdf#page=2") opens it in a tab of its
// own at that page; a link to a file that is not there says so.
TEST_F(ReaderScreenTest, RelativeFileLinksOpenThePdfBesideTheDocument) {
    QTemporaryDir dir;
    // The links are placed in PDF units, so the click below converts them to view coordinates with
    // unitsToView(). The first target is written next to the source, while the second is
    // deliberately left out.
    pdf_fixture::Page first = pdf_fixture::textPage({"links"});
    first.links = {{QRectF(QPointF(72, 690), QPointF(300, 710)), "file:target.pdf#page=2", 0, 0},
                   {QRectF(QPointF(72, 590), QPointF(300, 610)), "file:missing.pdf", 0, 0}};
    const QString source = pdf_fixture::write(dir.filePath("source.pdf"), {first});
    pdf_fixture::write(dir.filePath("target.pdf"),
                       {pdf_fixture::textPage({"one"}), pdf_fixture::textPage({"two"})});
    auto book = bookFor(QString(), 1);
    book->path = source;
    open(book);
    ASSERT_TRUE(viewer()->document());
    // Both links have to be loaded, as the clicks address them by index.
    ASSERT_TRUE(waitUntil([&] { return viewer()->contentLoader()->links(1).size() == 2; }));
    auto click = [&](int index) {
        const PdfLink link = viewer()->contentLoader()->links(1)[index];
        const QRectF rect =
            viewer()->document()->page(1).unitsToView(link.rect, viewer()->pageRectInView(1));
        QTest::mouseClick(viewer()->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    };
    TabController* tabs = NewTabbedViewController::_instance()->controller();
    // The tab controller is shared across the program, so the test counts relative to the tabs it
    // finds.
    const int before = int(tabs->tabs().size());
    click(0);
    ASSERT_TRUE(waitUntil([&] { return tabs->tabs().size() == before + 1; }));
    // The new tab is expected to be added at the end.
    auto* opened = qobject_cast<ReaderScreen*>(tabs->tabs().last().content);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->book()->path, dir.filePath("target.pdf"));
    // Comes from "#page=2" in the link and overrides the start of a book that has not been read
    // yet.
    EXPECT_EQ(opened->book()->lastReadPage, 2);
    EXPECT_EQ(opened->book()->md5.size(), 32);

    click(1);
    // The message may appear with a delay and in any label of the window, so each poll searches
    // them anew. The text sought says that the file was not found.
    ASSERT_TRUE(waitUntil([&] {
        for (const QLabel* label : _screen->window()->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(QStringLiteral("找不到文件")))
                return true;
        return false;
    }));
    EXPECT_EQ(tabs->tabs().size(), before + 1);
    // Drops the shared instance, so later tests do not start with the tab opened here.
    NewTabbedViewController::resetInstance();
}

TEST_F(ReaderScreenTest, AnEncryptedFileAsksForItsPasswordUntilItIsRight) {
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked.pdf"));
    // The arguments are the user password, the owner password and the key length, with "--" ending
    // the encryption options. The user password is the one the cases below answer with.
    ASSERT_EQ(QProcess::execute(
                  qpdf, {QStringLiteral("--encrypt"), QStringLiteral("secret"),
                         QStringLiteral("owner"), QStringLiteral("256"), QStringLiteral("--"),
                         test_paths::corpus(QStringLiteral("real/ctex.pdf")), locked}),
              0);
    const struct {
        QStringList answers; // empty: "取消"
        bool opens;
        int asked;
        int wrongShown; // dialogs that said "密码错误"
    } cases[] = {
        {{QStringLiteral("secret")}, true, 1, 0},
        {{QStringLiteral("guess"), QStringLiteral("secret")}, true, 2, 1},
        {{QStringLiteral("guess"), QString()}, false, 2, 1},
    };
    // Second case, step by step: the first prompt shows no error and gets the wrong answer, the
    // second shows the error and gets the right one. That makes two prompts and one error.
    for (const auto& c : cases) {
        int asked = 0, wrongShown = 0;
        // open() waits in the event loop while the modal dialog is up, so a timer has to answer
        // it. It must be started before open() is called.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
            // The last condition protects the index into the answers. It also leaves a prompt
            // beyond the planned ones unanswered, so that the waits below fail.
            if (!dialog || !dialog->isVisible() || asked >= c.answers.size())
                return;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("此文档受密码保护"));
            EXPECT_EQ(dialog->field()->accessibleName(), QStringLiteral("密码"));
            EXPECT_EQ(dialog->field()->echoMode(), QLineEdit::Password);
            // Counted before answering, so the error seen belongs to the previous answer.
            wrongShown += dialog->errorLabel()->isVisibleTo(dialog);
            const QString reply = c.answers[asked++];
            if (reply.isEmpty()) {
                dialog->cancelButton()->click();
                return;
            }
            dialog->field()->setText(reply);
            dialog->openButton()->click();
        });
        answer.start();
        auto book = bookFor(QString(), 1);
        book->path = locked;
        open(book);
        // An opened case needs its document. A cancelled one is finished when the answers are used
        // up, no dialog is left and loading has stopped.
        ASSERT_TRUE(waitUntil([&] {
            if (c.opens)
                return viewer()->document() != nullptr;
            return asked == c.answers.size() && !QApplication::activeModalWidget() &&
                   !viewer()->isLoading();
        }));
        answer.stop();
        EXPECT_EQ(viewer()->document() != nullptr, c.opens);
        EXPECT_EQ(asked, c.answers.size());
        EXPECT_EQ(wrongShown, c.wrongShown);
        if (!c.opens) {
            // Cancelling must leave an explanation in the view and not just an empty one.
            EXPECT_FALSE(viewer()->errorText().isEmpty());
        }
    }
}

// What went wrong is said in the view, in text a screen reader can read.
TEST_F(ReaderScreenTest, AFileCutWhileOpenSaysSoInsteadOfShowingBlankPages) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.pdf"));
    // Works on a copy, because the file is cut below and the corpus must stay intact.
    ASSERT_TRUE(QFile::copy(test_paths::corpus(QStringLiteral("real/hyperref.pdf")), path));
    auto book = bookFor(QString(), 1);
    book->path = path;
    open(book);
    ASSERT_TRUE(viewer()->document());
    EXPECT_TRUE(viewer()->errorText().isEmpty());
    QFile file(path);
    // Keeps the first third of the file while the document is still open, so later reads miss
    // their data.
    ASSERT_TRUE(file.resize(file.size() / 3));
    // A page far to the back has not been drawn before the cut, so it has to be read from the
    // shortened file.
    reader()->controller()->goToPage(480);
    // Pages drawn before the cut may arrive first and bring the message; the cut ones follow.
    ASSERT_TRUE(waitUntil(
        [&] { return !viewer()->errorText().isEmpty() && !viewer()->failedPages().isEmpty(); }));
    const QLabel* shown = nullptr;
    // Finds the label that displays the error, so that the check covers what is on the screen and
    // not just the stored text.
    for (const QLabel* label : viewer()->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(viewer()->errorText()))
            shown = label;
    ASSERT_NE(shown, nullptr);
    // The accessibility query takes a non-const object, hence the cast. Nothing is changed through
    // it.
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(const_cast<QLabel*>(shown));
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->text(QAccessible::Name).contains(viewer()->errorText()));
}

TEST_F(ReaderScreenTest, ClosingTheTabWritesItsAnnotationsAtOnce) {
    BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 1);
    // A separate md5 gives this test an archive of its own, since the path is derived from it.
    book->md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString archive = ArchiveRepository::archivePath(book->md5);
    // A file left by an earlier run would make the checks for its presence meaningless.
    QFile::remove(archive);
    open(book);
    MarkerViewModel* marker = _screen->markerViewModel();
    // The annotations load in the background, and the stroke is added only once they are there.
    ASSERT_TRUE(waitUntil([&] { return marker->archive() != nullptr; }));
    marker->addStroke(std::make_shared<Stroke>(QList<QPointF>{{10, 10}, {50, 60}}, 1, Paint{},
                                               std::make_shared<Pen>()),
                      1);
    // Checked straight after the change, without running the event loop in between, so a delayed
    // save has had no chance to happen.
    EXPECT_FALSE(QFile::exists(archive)) << "saved a moment after the change, not at once";
    // Destroying the screen is what closing the tab amounts to here. The pending save has to be
    // completed within this call, as no event loop runs afterwards.
    _screen.reset();
    ASSERT_TRUE(QFile::exists(archive));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Strokes are stored by page number, so the one added to page 1 appears under the key "1". The
    // search text has no spaces because the file is written as compact JSON.
    EXPECT_TRUE(file.readAll().contains("\"strokes\":{\"1\""));
}

} // namespace

#include "reader_screen_test.moc"
