/*
 * Opens scanned PDFs in a real ReaderScreen and checks what recognition does to the notice bar,
 * search, selection, highlights and the saved record. The scans are built once from pages of a
 * manual that has its own text, so the printed words are known without trusting recognition. Each
 * fixture test opens a scan under its own md5, which is also the key of its record, and follows
 * the PageRecognition state from loading to offered, finished, failed or none. Recognition and
 * saving run in the background, so most checks wait on a condition with the event loop turning.
 * The last test drives a DocumentSession without a screen to look at page order alone.
 */
#include "data/ocr_text_store.h"
#include "pdf/pdf_text_searcher.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/vm/page_content_loader.h"
#include "ui/viewer/vm/page_recognition.h"
#include "ui/viewer/vm/reader_view_model.h"
#include "ui/viewer/widgets/custom_pdf_viewer.h"
#include "ui/viewer/widgets/lsb/text_search_view.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "ui/viewer/widgets/scan_notice_bar.h"
#include "utils/work_pool.h"

#include "support/file_helpers.h"
#include "support/reader_layout.h"
#include "support/scanned_pdf.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

namespace {

const QString kManual = QStringLiteral("real/pgfmanual.pdf");
constexpr int kProse = 100; // a page of running English text

using State = PageRecognition::State;

// Keeps processing events while it waits, so queued signals and timers still arrive. Returns false
// once the time is up, which the callers turn into a failed assertion.
bool waitUntil(const std::function<bool()>& condition, int ms = 120000) {
    return QTest::qWaitFor(condition, ms);
}

class ScanReaderTest : public ::testing::Test {
protected:
    // The PDFs are written once for the whole suite and only read afterwards. Page 1 of each scan
    // is page kProse of the manual, which wordOnThePage() relies on.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        twoPages = QDir(dir->path()).filePath("scan.pdf");
        scanned_pdf::write(test_paths::corpus(kManual), {kProse, kProse + 1}, twoPages);
        threePages = QDir(dir->path()).filePath("scan3.pdf");
        scanned_pdf::write(test_paths::corpus(kManual), {kProse, kProse + 1, kProse + 2},
                           threePages);
    }
    // Deleting the QTemporaryDir also removes the folder with both scans from the disk.
    static void TearDownTestSuite() { delete dir; }

    // Records are found by md5 in the documents folder, so a folder left from an earlier test
    // could change the state a scan opens in.
    void SetUp() override {
        file_helpers::freshDocumentsDir();
        reader_layout::useContinuousLayout();
    }
    // The screen goes first, so that it can hand no further work to the pool that is then drained.
    void TearDown() override {
        _screen.reset();
        // Writes of the record still under way end before the next test clears the folder.
        workPool()->waitForDone();
    }

    // Returns once the stored record has been looked at, so the state is settled for the caller.
    // The md5 is taken as given, not computed from the file: passing the same one again finds the
    // record of the earlier opening.
    void open(const QString& path, const QString& md5) {
        auto book = std::make_shared<Book>();
        book->md5 = md5;
        book->name = QFileInfo(path).fileName();
        book->path = path;
        book->lastReadPage = 1;
        _screen = std::make_unique<ReaderScreen>(book);
        _screen->resize(1000, 700);
        _screen->show();
        // The session has no recognition object at first, so this wait must come before the one
        // that reads its state.
        ASSERT_TRUE(waitUntil([&] { return recognition() != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return recognition()->state() != State::loading; }));
        // Lets events still queued after the state change be handled before a test looks at the
        // widgets.
        QApplication::processEvents();
    }
    PageRecognition* recognition() const { return _screen->documentSession()->recognition(); }
    ScanNoticeBar* bar() const { return _screen->findChild<ScanNoticeBar*>(); }
    CustomPdfViewer* viewer() const { return _screen->pdfViewer(); }
    PdfTextSearcher* searcher() const { return _screen->readerViewModel()->textSearcher(); }

    // Presses "识别文字" as a screen reader would and waits for every page.
    void recogniseThroughTheBar() {
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(bar()->recogniseButton());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("识别文字"));
        ASSERT_NE(button->actionInterface(), nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press clicks the button a moment later, as a click shows.
        ASSERT_TRUE(waitUntil([&] { return recognition()->state() != State::offered; }));
        // Waiting in two steps tells a press that never arrived from a recognition that never
        // ended.
        ASSERT_TRUE(waitUntil([&] { return recognition()->state() == State::finished; }));
    }

    // A long word of the printed page that recognition read back, for searching and selecting.
    static QString wordOnThePage(const PdfPageText& recognised) {
        // The words come from the manual's own text layer, as the scan has none. Splitting at
        // everything but letters turns "two-dimensional" into "two" and "dimensional", and only
        // the second has the nine letters asked for. An empty result means no long word was read
        // back, so callers check for it.
        const QString printed =
            PdfDocument::open(test_paths::corpus(kManual))->pageText(kProse)->text();
        for (const QString& word : printed.split(QRegularExpression("[^A-Za-z]+")))
            if (word.size() >= 9 && findTextMatches(recognised.text(), word).size() > 0)
                return word;
        return {};
    }

    // With no debounce the search need not wait for a pause in typing. The search stays set
    // afterwards, so its matches can still grow when pages gain text.
    static void search(PdfTextSearcher* searcher, const QString& text) {
        searcher->setDebounceInterval(0);
        searcher->startSearch(text);
        ASSERT_TRUE(waitUntil([&] { return !searcher->isRunning(); }));
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString twoPages, threePages;
    std::unique_ptr<ReaderScreen> _screen;
};

} // namespace

TEST_F(ScanReaderTest, RecognisedPagesAreSearchedSelectedAndMarkedAndTheNextOpenReadsTheRecord) {
    const QString md5 = QStringLiteral("5ca1ab1e5ca1ab1e5ca1ab1e5ca1ab1e");
    open(twoPages, md5);
    ASSERT_EQ(recognition()->state(), State::offered);
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->message()->text(), QStringLiteral("此文档是扫描件，没有文字层"));
    EXPECT_NE(bar()->recogniseButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(bar()->closeButton()->accessibleName().isEmpty());

    // A search before recognition finds nothing, then grows as the pages come in, and the panel
    // names the pages still being read meanwhile.
    TextSearchView panel(searcher());
    search(searcher(), QStringLiteral("the"));
    EXPECT_TRUE(searcher()->matches().isEmpty());
    QStringList awaitingTexts;
    // The panel itself is never shown, so isVisible() would be false throughout; isVisibleTo()
    // tells whether the label would show along with the panel.
    QObject::connect(searcher(), &PdfTextSearcher::changed, &panel, [&] {
        if (panel.awaitingLabel()->isVisibleTo(&panel))
            awaitingTexts << panel.awaitingLabel()->text();
    });
    recogniseThroughTheBar();
    EXPECT_EQ(recognition()->recognisedCount(), 2);
    EXPECT_FALSE(bar()->isVisible()) << "nothing to say once every page is read";
    ASSERT_FALSE(awaitingTexts.isEmpty());
    EXPECT_EQ(awaitingTexts.first(), QStringLiteral("第 1–2 页仍在识别中"));
    // No new search is started here: the matches must come from the one for "the" begun before any
    // page had text.
    ASSERT_TRUE(waitUntil([&] {
        return searcher()->matchIndicesOnPage(1).size() > 0 &&
               searcher()->matchIndicesOnPage(2).size() > 0;
    }));
    ASSERT_TRUE(waitUntil([&] { return !panel.awaitingLabel()->isVisibleTo(&panel); }));

    // The word is found on the scanned page, and a selection over it gives the word.
    const auto recognised = viewer()->document()->pageText(1);
    const QString word = wordOnThePage(*recognised);
    ASSERT_FALSE(word.isEmpty()) << recognised->text().toStdString();
    search(searcher(), word);
    ASSERT_FALSE(searcher()->matchIndicesOnPage(1).isEmpty());
    // matchIndicesOnPage() gives positions in matches(), not characters. The range excludes its
    // end: a nine-letter word at 40 has the range 40 to 49, so its last box is number 48.
    const TextRange range = searcher()->matches()[searcher()->matchIndicesOnPage(1).first()].range;
    ASSERT_TRUE(waitUntil([&] { return viewer()->contentLoader()->text(1) == recognised; }))
        << "the view's page text is the recognised one";
    const QRectF first = recognised->charBoxes()[range.start];
    const QRectF last = recognised->charBoxes()[range.end - 1];
    // The 0.2 inset puts both points just inside the outer letters, clear of the characters on
    // either side.
    viewer()->selectBetween({1, QPointF(first.left() + 0.2, first.center().y())},
                            {1, QPointF(last.right() - 0.2, last.center().y())});
    EXPECT_EQ(viewer()->selectedText(),
              recognised->text().mid(range.start, range.end - range.start));

    // A highlight over it keeps the recognised text.
    MarkerViewModel* marker = _screen->markerViewModel();
    ASSERT_TRUE(waitUntil([&] { return marker->archive() != nullptr; }));
    // Marks the selection made above, so nothing may clear it in between.
    marker->applyMark(MarkerType::highlight);
    const auto* marks = marker->archive()->markers.list(1);
    ASSERT_TRUE(marks && marks->size() == 1);
    ASSERT_TRUE(marks->first()->textRanges);
    // The word is spelled as printed and the mark as recognised, so the two may differ in case.
    EXPECT_EQ(marks->first()->textRanges->selectedText().compare(word, Qt::CaseInsensitive), 0);

    // The record holds both pages; the next opening takes them without recognising anything.
    ASSERT_TRUE(waitUntil([&] {
        const auto record = OcrTextStore::load(md5, 2);
        return record && record->pages.size() == 2;
    }));
    // Without this, open() would build the new screen before the assignment destroyed the old one.
    _screen.reset();
    open(twoPages, md5);
    EXPECT_EQ(recognition()->state(), State::finished);
    // The count covers pages read since this opening, not those taken from the record.
    EXPECT_EQ(recognition()->recognisedCount(), 0);
    EXPECT_FALSE(bar()->isVisible());
    search(searcher(), word);
    EXPECT_FALSE(searcher()->matchIndicesOnPage(1).isEmpty());
}

TEST_F(ScanReaderTest, ADamagedRecordIsIgnoredAndWrittenAnew) {
    const QString md5 = QStringLiteral("bad0bad0bad0bad0bad0bad0bad0bad0");
    const QString path = OcrTextStore::path(md5);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The md5 matches and the text breaks off inside a key, so it cannot be parsed as JSON.
    file.write(
        R"({"kind":"lekto-ocr-text","version":1,"md5":"bad0bad0bad0bad0bad0bad0bad0bad0","pages":[{"page":1,"words":[{"te)");
    file.close();
    open(twoPages, md5);
    EXPECT_EQ(recognition()->state(), State::offered);
    recogniseThroughTheBar();
    ASSERT_TRUE(waitUntil([&] {
        const auto record = OcrTextStore::load(md5, 2);
        return record && record->pages.size() == 2;
    }));
}

TEST_F(ScanReaderTest, ATurnedDownOfferIsNotMadeAgain) {
    const QString md5 = QStringLiteral("d1d1d1d1d1d1d1d1d1d1d1d1d1d1d1d1");
    open(twoPages, md5);
    ASSERT_EQ(recognition()->state(), State::offered);
    bar()->closeButton()->click();
    EXPECT_FALSE(bar()->isVisible());
    // The dismissal is saved in the background, so closing waits until it can be read back.
    ASSERT_TRUE(waitUntil([&] {
        const auto record = OcrTextStore::load(md5, 2);
        return record && record->offerDismissed;
    }));
    _screen.reset();
    open(twoPages, md5);
    EXPECT_EQ(recognition()->state(), State::none);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(ScanReaderTest, ABookWithTextIsNotOffered) {
    open(test_paths::corpus(kManual), QStringLiteral("7e7e7e7e7e7e7e7e7e7e7e7e7e7e7e7e"));
    EXPECT_EQ(recognition()->state(), State::none);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(ScanReaderTest, ClosingTheTabWhileRecognisingLeavesAWholeRecord) {
    const QString md5 = QStringLiteral("c105ec105ec105ec105ec105ec105ec1");
    open(threePages, md5);
    ASSERT_EQ(recognition()->state(), State::offered);
    bar()->recogniseButton()->click();
    ASSERT_TRUE(waitUntil([&] { return recognition()->recognisedCount() >= 1; }));
    _screen.reset();
    // After this no write is under way, and the file read below is the final one.
    workPool()->waitForDone();
    const QString path = OcrTextStore::path(md5);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto record = OcrTextStore::decode(file.readAll(), md5, 3);
    ASSERT_TRUE(record) << "the file is whole";
    EXPECT_TRUE(record->requested);
    EXPECT_GE(record->pages.size(), 1);
    for (const OcrPage& page : record->pages)
        EXPECT_FALSE(page.words.isEmpty()) << "no page cut short by the close: " << page.pageNumber;
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{md5 + ".json"})
        << "no staging file left beside it";

    // The next opening goes on with the pages still missing.
    open(threePages, md5);
    // Nobody presses the button this time: the request kept in the record is enough to go on.
    ASSERT_TRUE(waitUntil([&] { return recognition()->state() == State::finished; }));
    // With one page in the record two are left to read; if all three were done before the close,
    // none is.
    EXPECT_EQ(recognition()->recognisedCount(), 3 - int(record->pages.size()));
}

TEST_F(ScanReaderTest, WithoutTheLanguagesTheBarSaysWhy) {
    QTemporaryDir empty;
    const QByteArray saved = qgetenv("TESSDATA_PREFIX");
    // Tesseract looks for its language data in this folder, and an empty one has none.
    qputenv("TESSDATA_PREFIX", empty.path().toUtf8());
    open(twoPages, QStringLiteral("1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a"));
    bar()->recogniseButton()->click();
    // The variable belongs to the whole process, so it is put back before the checks. The state is
    // then read without waiting, so the failure has to be set during the click itself.
    if (saved.isEmpty())
        qunsetenv("TESSDATA_PREFIX");
    else
        qputenv("TESSDATA_PREFIX", saved);
    EXPECT_EQ(recognition()->state(), State::failed);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->message()->text(), recognition()->error());
    EXPECT_FALSE(recognition()->error().isEmpty());
    EXPECT_FALSE(bar()->recogniseButton()->isVisible());
}

TEST(PageRecognitionTest, ThePagesNearestTheOneInViewComeFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath("blank.pdf");
    // Blank pages: quick to read, and the order is all that is looked at.
    scanned_pdf::write(test_paths::corpus(kManual), QList<int>(12, 0), path);
    DocumentSession session;
    session.open(path, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.recognition() != nullptr; }, 30000));
    PageRecognition* recognition = session.recognition();
    recognition->load(QString(), {1});
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognition->state() != State::loading; }, 30000));
    QList<int> order;
    // Notes each page once, when it is first seen to await no text. Pages finished between two
    // signals are added in ascending order: 11 and 12 together give 11 first.
    QObject::connect(recognition, &PageRecognition::progressChanged, recognition, [&] {
        for (int page = 1; page <= 12; ++page)
            if (!recognition->pagesAwaitingText().contains(page) && !order.contains(page))
                order << page;
    });
    // Set before start(), so that the first pages picked are already those near page 12: 12, 11
    // and 10.
    recognition->setCurrentPage(12);
    recognition->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognition->state() == State::finished; }, 120000));
    ASSERT_EQ(order.size(), 12);
    // At most three pages are read at once: the first done is one of the three nearest.
    EXPECT_GE(order.first(), 10);
    // Blank pages count as recognised too, though there is nothing on them to read.
    EXPECT_EQ(recognition->recognisedCount(), 12);
}
