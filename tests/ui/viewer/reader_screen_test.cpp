#include "ai/chat_settings.h"
#include "data/repositories/archive_repository.h"
#include "pdf/pdf_text_searcher.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/vm/side_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/link_confirm_dialog.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "ui/viewer/widgets/rsb/ai_chat_view.h"
#include "ui/viewer/widgets/rsb/chat_composer.h"
#include "ui/viewer/widgets/rsb/r_side_bar.h"
#include "ui/viewer/widgets/scroll_thumb.h"
#include "utils/preferences.h"

#include "support/test_http_server.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

bool waitUntil(const std::function<bool()>& condition, int ms = 15000) {
    return QTest::qWaitFor(condition, ms);
}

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
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

class ReaderScreenTest : public ::testing::Test {
protected:
    void open(const BookPtr& book) {
        _screen = std::make_unique<ReaderScreen>(book);
        _screen->resize(1000, 700);
        _screen->show();
        ASSERT_TRUE(
            waitUntil([&] { return viewer()->document() || !viewer()->errorText().isEmpty(); }));
        QApplication::processEvents();
    }
    CustomPdfViewer* viewer() const { return _screen->pdfViewer(); }
    ReaderViewModel* reader() const { return _screen->readerViewModel(); }
    void settle() {
        ASSERT_TRUE(waitUntil([&] { return !viewer()->isNavigating(); }));
        QApplication::processEvents();
    }

    std::unique_ptr<ReaderScreen> _screen;
};

TEST_F(ReaderScreenTest, OpensAtTheLastReadPageAndCountsThePages) {
    const std::pair<int, int> cases[] = {{0, 1}, {12, 12}, {-3, 1}, {9999, 516}};
    for (const auto& [stored, shown] : cases) {
        const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), stored);
        open(book);
        EXPECT_EQ(viewer()->currentPage(), shown) << stored;
        EXPECT_EQ(book->totalPages, 516);
        EXPECT_EQ(viewer()->scrollThumb()->isVisible(), true);
        // Page 1 is 100 pixels narrower than the view.
        EXPECT_NEAR(viewer()->pageRectInView(1).width(), viewer()->viewport()->width() - 100, 1.0);
    }
}

TEST_F(ReaderScreenTest, PageButtonsStopAtBothEndsAndAlignTheLastPageAtTheBottom) {
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 1);
    open(book);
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
    QTest::qWait(250);
    reader()->goToNextPage();
    settle();
    EXPECT_EQ(book->lastReadPage, 516);
    EXPECT_NEAR(viewer()->pageRectInView(516).bottom(), viewer()->viewport()->height(), 1.0);

    reader()->setDoublePageMode(true);
    reader()->controller()->goToPage(3);
    settle();
    reader()->goToNextPage();
    settle();
    EXPECT_EQ(book->lastReadPage, 4);
    EXPECT_TRUE(viewer()->pageRectInView(4).intersects(viewer()->viewport()->rect()));
}

TEST_F(ReaderScreenTest, ScrollingWritesTheNewPageIntoTheBook) {
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 4);
    open(book);
    EXPECT_EQ(book->lastReadPage, 4);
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
    ASSERT_GT(text2->lines().size(), 4);
    ASSERT_GT(text3->lines().size(), 2);
    viewer()->selectBetween({2, text2->lines()[text2->lines().size() / 2].bounds.center()},
                            {3, text3->lines()[1].bounds.center()});
    const QList<PageTextRanges> selection = viewer()->selection();
    ASSERT_EQ(selection.size(), 2);
    EXPECT_EQ(selection[0].pageNumber, 2);
    EXPECT_EQ(selection[1].pageNumber, 3);
    EXPECT_EQ(selection[0].ranges.last().end, selection[0].pageText.size())
        << "the first page's part runs to the end of its text";
    EXPECT_EQ(selection[1].ranges.first().start, 0);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].size(), 2);
    EXPECT_EQ(_screen->markerViewModel()->selectedRanges().size(), 2)
        << "the annotation model holds the selection, one entry per page";

    viewer()->setFocus();
    QTest::keyClick(viewer(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_EQ(copied, viewer()->selectedText());
    EXPECT_TRUE(copied.contains('\n'));
}

TEST_F(ReaderScreenTest, TheChatAsksAboutTheSelectionOrElseTheCurrentPage) {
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
    const auto pageText = viewer()->document()->pageText(page);
    ASSERT_TRUE(pageText && pageText->lines().size() > 4);

    // No selection: the page's text.
    chat->composer()->askSelectionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !input->toPlainText().isEmpty(); }));
    const QString firstLine = pageText->text().trimmed().section('\n', 0, 0);
    EXPECT_TRUE(input->toPlainText().startsWith("> " + firstLine))
        << input->toPlainText().toStdString();

    // A selection: just that, quoted, and sent with the question.
    input->clear();
    viewer()->selectBetween({page, pageText->lines()[2].bounds.topLeft()},
                            {page, pageText->lines()[3].bounds.bottomRight()});
    const QString selected = viewer()->selectedText();
    ASSERT_TRUE(selected.contains('\n'));
    chat->composer()->askSelectionButton()->click();
    EXPECT_EQ(input->toPlainText(), "> " + selected.trimmed().replace("\n", "\n> ") + "\n\n");
    input->insertPlainText("这段说的是什么？");
    chat->composer()->sendButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !chat->isTyping(); }));
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonArray messages = QJsonDocument::fromJson(server.requests().first().body)
                                    .object()
                                    .value("messages")
                                    .toArray();
    const QString question = messages.last().toObject().value("content").toString();
    EXPECT_TRUE(question.endsWith("这段说的是什么？"));
    EXPECT_TRUE(question.contains(selected.trimmed().section('\n', 0, 0)));
    openPreferences()->clear();
}

TEST_F(ReaderScreenTest, WebLinksAskFirstAndInDocumentLinksJump) {
    // hyperref.pdf: find a page with a web link and one with a link into the document.
    const BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 1);
    open(book);
    std::optional<std::pair<int, PdfLink>> web, internal;
    for (int page = 1; page <= 30 && (!web || !internal); ++page)
        for (const PdfLink& link : viewer()->document()->links(page)) {
            if (!web && link.url.startsWith(QStringLiteral("http")))
                web = std::make_pair(page, link);
            if (!internal && link.destination && link.destination->pageNumber > page + 2)
                internal = std::make_pair(page, link);
        }
    ASSERT_TRUE(web && internal);

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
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
    for (const bool go : {false, true}) {
        bool asked = false;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<LinkConfirmDialog*>(w);
                    dialog && dialog->isVisible()) {
                    asked = true;
                    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Navigate to URL?"));
                    (go ? dialog->goButton() : dialog->cancelButton())->click();
                }
        });
        answer.start();
        clickLink(*web);
        answer.stop();
        EXPECT_TRUE(asked);
        EXPECT_EQ(catcher.opened.size(), go ? 1 : 0);
    }
    EXPECT_EQ(catcher.opened.first().toString(), web->second.url);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    clickLink(*internal);
    settle();
    EXPECT_EQ(book->lastReadPage, internal->second.destination->pageNumber);
}

TEST_F(ReaderScreenTest, AFileThatCannotBeOpenedSaysSoAndTheReaderStillWorks) {
    for (const QString& path :
         {QStringLiteral("/nonexistent/moved-away.pdf"),
          test_paths::corpus(QStringLiteral("broken/xref_command_missing.pdf")),
          test_paths::corpus(QStringLiteral("broken/GHOSTSCRIPT-698804-1-fuzzed.pdf"))}) {
        auto book = bookFor(QString(), 3);
        book->path = path;
        open(book);
        if (!viewer()->document())
            EXPECT_FALSE(viewer()->errorText().isEmpty()) << path.toStdString();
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
    ASSERT_TRUE(
        waitUntil([&] { return !searcher->matches().isEmpty() && !viewer()->isNavigating(); }));
    const PdfTextMatch first = searcher->matches().first();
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
    const QImage marked = viewer()->viewport()->grab().toImage();
    reader()->toggleSearch(QString());
    searcher->startSearch(QString()); // clears the matches
    ASSERT_TRUE(waitUntil([&] { return searcher->matches().isEmpty(); }));
    QApplication::processEvents();
    const QImage plain = viewer()->viewport()->grab().toImage();
    const QPoint at = (middle * marked.devicePixelRatio()).toPoint();
    EXPECT_NE(marked.pixel(at), plain.pixel(at));
}

TEST_F(ReaderScreenTest, ClosingTheTabWritesItsAnnotationsAtOnce) {
    BookPtr book = bookFor(QStringLiteral("hyperref.pdf"), 1);
    book->md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString archive = ArchiveRepository::archivePath(book->md5);
    QFile::remove(archive);
    open(book);
    MarkerViewModel* marker = _screen->markerViewModel();
    ASSERT_TRUE(waitUntil([&] { return marker->archive() != nullptr; }));
    marker->addStroke(std::make_shared<Stroke>(QList<QPointF>{{10, 10}, {50, 60}}, 1, Paint{},
                                               std::make_shared<Pen>()),
                      1);
    EXPECT_FALSE(QFile::exists(archive)) << "saved a moment after the change, not at once";
    _screen.reset();
    ASSERT_TRUE(QFile::exists(archive));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"strokes\":{\"1\""));
}

} // namespace

#include "reader_screen_test.moc"
