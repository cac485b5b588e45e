/*
 * Runs the offer of older notes from files on disk to the click on a button. Each case stores
 * notes for one PDF under its MD5, records that PDF's fingerprint in the index, then opens an
 * updated copy with another MD5 through MarkerViewModel. The signal that follows brings up a
 * message box, one button is clicked, and the strokes in memory and the two archives on disk show
 * what the answer did.
 */
#include "ui/overlay_marker/older_notes_offer.h"

#include "data/book_fingerprint.h"
#include "data/notes_index.h"
#include "ui/overlay_marker/marker_view_model.h"
#include "utils/file_utils.h"

#include "support/changed_pdfs.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Answer {
    const char* name;
    const char* button;
    bool taken;
};

const Answer kAnswers[] = {{"LoadAddsTheNotes", "载入", true},
                           {"CancelLeavesTheBookWithout", "取消", false}};

class OlderNotesQuestion : public testing::TestWithParam<Answer> {};

// Another program saved into the PDF (an incremental update, its /ID kept): opening it in the
// reader asks about the notes of the version before, and the answer decides.
TEST_P(OlderNotesQuestion, OfferedWhenAChangedFileOpens) {
    file_helpers::freshDocumentsDir();
    changed_pdfs::Pdfs pdfs;
    const QString oldPath = pdfs.written(QStringLiteral("book"), {QStringLiteral("Some words")});
    const QString newPath = pdfs.updated(oldPath, QStringLiteral("saved-elsewhere"));
    const QString oldMd5 = FileUtils::md5OfFile(oldPath).value();
    const QString newMd5 = FileUtils::md5OfFile(newPath).value();
    const QString oldArchive = ArchiveRepository::archivePath(oldMd5);
    // The index sits in the folder of the archives. The old PDF is recorded before the new one is
    // looked up, since this entry ties the old MD5 to the document.
    NotesIndex(QFileInfo(oldArchive).absolutePath())
        .recordAndFindOlder(oldMd5, BookFingerprint::of(*PdfDocument::open(oldPath)));
    Archive notes = Archive::create();
    // One stroke, so the size checked after the answer is 1 when the notes were taken and 0 when
    // not.
    notes.strokes.append(1, std::make_shared<Stroke>(QList<QPointF>{{5, 5}, {9, 9}}, 1, Paint{},
                                                     std::make_shared<Pen>()));
    ASSERT_TRUE(file_helpers::write(oldArchive, notes.toText()));

    QWidget window;
    window.show();
    MarkerViewModel marker;
    new OlderNotesOffer(&marker, &window);
    QSignalSpy found(&marker, &MarkerViewModel::olderNotesFound);
    auto book = std::make_shared<Book>();
    book->md5 = newMd5;
    marker.loadArchive(book);
    marker.lookForOlderNotes(PdfDocument::open(newPath), newMd5);
    // wait() counts only signals that arrive while it runs, so the search has to report through
    // the event loop after the call above has returned.
    ASSERT_TRUE(found.wait(10000));
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("发现此文档旧版本的批注，是否载入？"));
    QPushButton* answer = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QString::fromUtf8(GetParam().button))
            answer = qobject_cast<QPushButton*>(button);
    ASSERT_NE(answer, nullptr);
    QTest::mouseClick(answer, Qt::LeftButton);

    EXPECT_EQ(marker.archive()->strokes.size(), GetParam().taken ? 1 : 0);
    // Pending changes go to disk before the files are checked. After a refusal this still has to
    // succeed, but without creating an archive for the new MD5.
    ASSERT_TRUE(marker.flush());
    EXPECT_EQ(QFileInfo::exists(ArchiveRepository::archivePath(newMd5)), GetParam().taken);
    EXPECT_EQ(file_helpers::read(oldArchive), notes.toText()); // the old file stays as it was
}

INSTANTIATE_TEST_SUITE_P(Answers, OlderNotesQuestion, testing::ValuesIn(kAnswers),
                         [](const testing::TestParamInfo<Answer>& test) {
                             return std::string(test.param.name);
                         });

} // namespace
