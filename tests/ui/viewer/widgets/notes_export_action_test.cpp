/*
 * Builds a one-page PDF and an archive holding one highlight, opens the book in a real reader
 * screen and triggers the export entry twice. A replaced save picker stands in for the file
 * dialog: it records the offered path and returns whatever the test has set. The archive has to be
 * on disk before the screen is created, because the screen loads it from there.
 */
#include "pdf/pdf_fixture.h"

#include "data/repositories/archive_repository.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "ui/viewer/vm/document_session.h"
#include "ui/viewer/widgets/notes_export_action.h"
#include "ui/viewer/widgets/reader_screen.h"
#include "utils/file_utils.h"

#include "support/annotation_menu.h"
#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The reader's menu entry, pressed as a screen reader presses it, writes the book's notes where the
// user chose; cancelling the question writes nothing.
TEST(NotesExportActionTest, WritesTheBooksNotesWhereTheUserChose) {
    QTemporaryDir dir;
    const QString pdf = pdf_fixture::write(dir.filePath(QStringLiteral("书 one.pdf")),
                                           {pdf_fixture::textPage({"Marked words", "plain"})});
    auto book = std::make_shared<Book>();
    book->path = pdf;
    book->name = QStringLiteral("书 one");
    // The archive's path is derived from this hash, so it must come from the finished PDF.
    book->md5 = FileUtils::md5OfFile(pdf).value();
    book->lastReadPage = 1;
    Archive archive = Archive::create();
    auto marker = std::make_shared<Marker>();
    marker->timestamp = DateTime::now();
    marker->paint.color = 0xFFFFEB3B;
    marker->pageNumber = 1;
    // Opposite corners of a box 230 wide and 14 high; the export must quote just the first text
    // line from it.
    marker->points = {QPointF(70, 711), QPointF(300, 697)};
    marker->tool = std::make_shared<HighlightMarkerTool>();
    archive.markers.append(1, marker);
    ASSERT_FALSE(ArchiveRepository::saveArchive(ArchiveRepository::archivePath(book->md5),
                                                archive.toText()));

    ReaderScreen screen(book);
    screen.resize(1000, 700);
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.documentSession()->document() && screen.markerViewModel()->archive(); },
        20000));
    auto* action = screen.findChild<NotesExportAction*>();
    ASSERT_TRUE(action);
    QString suggested;
    // Captured by reference: still empty at the first press, which counts as cancelling, and
    // filled in before the second.
    QString chosen;
    action->setSavePicker([&](QWidget*, const QString& offered) {
        suggested = offered;
        return chosen;
    });
    QSignalSpy exported(action, &NotesExportAction::exported);
    const QString entry = QStringLiteral("导出笔记…");

    ASSERT_TRUE(annotation_menu::press(&screen, entry));
    EXPECT_EQ(suggested, dir.filePath(QStringLiteral("书 one_笔记.md")));
    EXPECT_EQ(exported.size(), 0);
    EXPECT_FALSE(QFileInfo::exists(suggested));

    chosen = dir.filePath(QStringLiteral("chosen.md"));
    ASSERT_TRUE(annotation_menu::press(&screen, entry));
    // The wait counts only signals that arrive while it runs, so the export must finish after the
    // press returns.
    ASSERT_TRUE(exported.wait(20000));
    EXPECT_EQ(exported.first().at(0).toString(), chosen);
    EXPECT_EQ(exported.first().at(1).toString(), QString());
    const QString markdown = QString::fromUtf8(file_helpers::read(chosen));
    EXPECT_TRUE(markdown.contains(QStringLiteral("> Marked words\n\n*高亮 · 黄色*")))
        << markdown.toStdString();
}

} // namespace
