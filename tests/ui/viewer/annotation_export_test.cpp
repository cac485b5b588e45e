/*
 * Exports a book's marks into a PDF copy and reads that copy back to see what arrived. The first
 * tests drive the view model alone: start() says whether the work was taken on, and the outcome
 * comes later through the runner's finished signal. The dialog tests reach the same runner through
 * a shown reader, its annotation menu and accessible button presses. The fixture writes a one-page
 * book into a temporary folder of its own, so copies and folder listings can be compared exactly.
 */
#include "data/repositories/archive_repository.h"
#include "pdf/annotations/annotation_export.h"
#include "pdf/pdf_document.h"
#include "pdf/tools/pdf_tools.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/pdftools/tool_result_bar.h"
#include "ui/pdftools/vm/pdf_tool_runner.h"
#include "ui/viewer/vm/annotation_export_view_model.h"
#include "ui/viewer/widgets/annotation_export_action.h"
#include "ui/viewer/widgets/annotation_export_dialog.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/file_utils.h"

#include "pdf/pdf_fixture.h"
#include "support/annotation_menu.h"
#include "support/file_helpers.h"
#include "ui/overlay_marker/loaded_marker_model.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pdfannotations;

namespace {

// The first line doubles as the expected text of the exported highlight, so it must stay under the
// box in highlightOfFirstLine().
const QStringList kLines = {"Marked words on a line", "and the next line too"};

// The md5 is taken from the file's bytes, so the file has to be written before this is called. The
// notes archive is found by it, and an encrypted copy counts as a different book.
BookPtr bookOf(const QString& path) {
    auto book = std::make_shared<Book>();
    book->md5 = *FileUtils::md5OfFile(path);
    book->name = QStringLiteral("book");
    book->path = path;
    return book;
}

// The two points are opposite corners in page space, where y grows upwards: 711 is the top edge
// and 697 the bottom, a box 140 wide and 14 high over the first line.
MarkerPtr highlightOfFirstLine() {
    auto marker = std::make_shared<Marker>();
    marker->timestamp = DateTime::now();
    marker->paint.color = 0xB3FFEB3B;
    marker->pageNumber = 1;
    marker->points = {QPointF(70, 711), QPointF(210, 697)};
    marker->tool = std::make_shared<HighlightMarkerTool>();
    return marker;
}

// The outcome of one run: succeeded, and the message.
std::pair<bool, QString> waitForRun(PdfToolRunner* runner) {
    // The spy counts signals from here on, so a caller must not let the event loop deliver
    // finished between starting the run and coming here. After a button press that holds, as the
    // click itself arrives during this wait.
    QSignalSpy finished(runner, &PdfToolRunner::finished);
    EXPECT_TRUE(finished.wait(60000));
    // A failed EXPECT doesn't leave the function, so a run that timed out has to be caught before
    // the empty spy is indexed.
    if (finished.isEmpty())
        return {false, {}};
    return {finished[0][0].toBool(), finished[0][1].toString()};
}

class AnnotationExportModelTest : public testing::Test {
protected:
    void SetUp() override {
        file_helpers::freshDocumentsDir();
        input = pdf_fixture::write(dir.filePath("book.pdf"), {pdf_fixture::textPage(kLines)});
    }
    QTemporaryDir dir;
    QString input;
};

// A mark made just before the export is in the copy, and in the notes file too.
TEST_F(AnnotationExportModelTest, TheLastEditIsInTheCopy) {
    const BookPtr book = bookOf(input);
    const auto marker = loadedMarkerModel(book);
    AnnotationExportViewModel model(input, marker.get(), {});
    EXPECT_EQ(model.defaultOutput(), dir.filePath("book_批注.pdf"));
    // Added after the model was built, so the export has to use the marker model's present state
    // and not one taken at construction.
    marker->addMarker(highlightOfFirstLine());
    ASSERT_TRUE(model.start(model.defaultOutput(), false, false));
    const auto [ok, message] = waitForRun(model.runner());
    ASSERT_TRUE(ok) << message.toStdString();

    const QList<StoredAnnotation> stored = readAnnotations(model.defaultOutput());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].annotation.text, kLines[0]);
    const QByteArray notes = file_helpers::read(ArchiveRepository::archivePath(book->md5));
    EXPECT_EQ(ArchiveRepository::decode(notes)->markers.size(), 1);
}

// The tab's password opens the book for the export, and the copy asks for it too.
TEST_F(AnnotationExportModelTest, EncryptedBookUsesTheTabsPassword) {
    const QString locked = dir.filePath("locked.pdf");
    pdftools::encrypt(input, "secret", "owner", {}, {locked});
    const BookPtr book = bookOf(locked);
    const auto marker = loadedMarkerModel(book);
    marker->addMarker(highlightOfFirstLine());
    // Captured by reference below, so changing the variable is enough for the same model to fail
    // on its first run and succeed on the next.
    QString password = QStringLiteral("wrong");
    AnnotationExportViewModel model(locked, marker.get(), [&] { return password; });
    const QString output = dir.filePath("out.pdf");
    // start() returns true even with the wrong password; the failure shows only in the outcome of
    // the run.
    ASSERT_TRUE(model.start(output, false, false));
    EXPECT_FALSE(waitForRun(model.runner()).first);
    EXPECT_FALSE(QFile::exists(output));

    password = QStringLiteral("secret");
    ASSERT_TRUE(model.start(output, false, false));
    const auto [ok, message] = waitForRun(model.runner());
    ASSERT_TRUE(ok) << message.toStdString();
    EXPECT_THROW(PdfDocument::open(output), PdfError);
    EXPECT_EQ(PdfDocument::open(output, "secret")->pageCount(), 1);
}

class AnnotationExportDialogTest : public AnnotationExportModelTest {
protected:
    // The question is static and outlives the fixture, while one test installs a lambda that
    // refers to its own local counter. Emptying it here keeps a later test from calling into a
    // finished one.
    void TearDown() override { AnnotationExportDialog::setReplaceQuestion({}); }

    AnnotationExportAction* openReader() {
        screen = std::make_unique<ReaderScreen>(bookOf(input));
        screen->resize(1000, 700);
        screen->show();
        // Tests add marks right after this returns, so the archive that holds them has to be
        // loaded first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->markerViewModel()->archive(); }, 15000));
        return screen->findChild<AnnotationExportAction*>();
    }
    // The export, from the top bar's annotation menu.
    AnnotationExportDialog* openDialog(AnnotationExportAction* action) {
        EXPECT_TRUE(
            annotation_menu::press(screen.get(), AnnotationExportAction::tr("导出带批注的 PDF…")));
        return action->dialog();
    }
    std::unique_ptr<ReaderScreen> screen;
};

void press(QObject* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    ASSERT_TRUE(face && face->actionInterface());
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Through the top bar as a screen reader drives it: the dialog offers the copy beside the book,
// exports it flattened when asked, says where it went, and asks before replacing it.
TEST_F(AnnotationExportDialogTest, ExportsFromTheTopBar) {
    AnnotationExportAction* action = openReader();
    ASSERT_TRUE(action);
    screen->markerViewModel()->addMarker(highlightOfFirstLine());
    AnnotationExportDialog* dialog = openDialog(action);
    ASSERT_TRUE(dialog && dialog->isVisible());
    const QString output = dir.filePath("book_批注.pdf");
    EXPECT_EQ(dialog->pathField()->text(), output);
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QCheckBox*>(w);
        if (control && w->isVisible()) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }

    press(dialog->exportButton());
    auto outcome = waitForRun(action->model()->runner());
    ASSERT_TRUE(outcome.first) << outcome.second.toStdString();
    EXPECT_EQ(dialog->result()->message(), AnnotationExportDialog::tr("已导出：%1").arg(output));
    EXPECT_EQ(dialog->result()->files(), QStringList{output});
    EXPECT_EQ(readAnnotations(output).size(), 1);

    // A second export over it is asked about; "no" leaves the file as it was.
    const QByteArray first = file_helpers::read(output);
    int asked = 0;
    AnnotationExportDialog::setReplaceQuestion([&](QWidget*, const QString&) {
        ++asked;
        return false;
    });
    // With flattening on, an export that ran despite the "no" would write a different kind of
    // copy, and the byte comparison below would show it.
    dialog->flattenBox()->setChecked(true);
    press(dialog->exportButton());
    // The accessible press clicks the button a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 5000));
    EXPECT_FALSE(action->model()->runner()->isRunning());
    EXPECT_EQ(file_helpers::read(output), first);
}

// A copy that cannot be written says why, in the dialog, and leaves nothing behind.
TEST_F(AnnotationExportDialogTest, SaysWhyTheCopyFailed) {
    AnnotationExportAction* action = openReader();
    ASSERT_TRUE(action);
    AnnotationExportDialog* dialog = openDialog(action);
    ASSERT_TRUE(dialog);
    // The first path is the open book itself, the second lies in a folder that doesn't exist.
    // Answering yes to the replace question lets the first get as far as the run, which has to
    // refuse it.
    for (const QString& path : {input, dir.filePath("missing/folder/out.pdf")}) {
        SCOPED_TRACE(path.toStdString());
        AnnotationExportDialog::setReplaceQuestion([](QWidget*, const QString&) { return true; });
        dialog->pathField()->setText(path);
        press(dialog->exportButton());
        const auto outcome = waitForRun(action->model()->runner());
        EXPECT_FALSE(outcome.first);
        EXPECT_FALSE(dialog->result()->message().isEmpty());
        EXPECT_TRUE(dialog->exportButton()->isEnabled());
    }
    // Rules out a half-written copy as well as a newly made "missing" folder.
    EXPECT_EQ(file_helpers::entries(dir.path()), QStringList{"book.pdf"});
}

} // namespace
