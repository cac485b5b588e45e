/*
 * Checks that notes made on an earlier version of a PDF are found again once the file has changed,
 * and that notes of a different book are not offered. Archives are stored by the MD5 of the file,
 * so a changed file starts without notes; OlderNotes::find() bridges this by noting every book it
 * is asked about and comparing the new one with those. The old book therefore has to be looked up
 * before the changed one. The last test looks at the index file behind this, whose order of
 * entries matters.
 */
#include "data/notes_index.h"
#include "data/older_notes.h"
#include "data/repositories/archive_repository.h"
#include "pdf/pdf_document.h"
#include "utils/file_utils.h"

#include "support/changed_pdfs.h"
#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

const QStringList kText{QStringLiteral("Alpha beta gamma delta\nThe second line of the book"),
                        QStringLiteral("Page two holds more words")};
const QStringList kOtherText{QStringLiteral("Quite another book\nwith other words"),
                             QStringLiteral("and a second page")};

// The old version's notes: a highlight over the first words, one over empty paper and a stroke.
void writeNotes(const PdfDocument& document, const QString& md5) {
    Archive archive = Archive::create();
    const std::shared_ptr<const PdfPageText> text = document.pageText(1);
    const std::optional<PageSpaceRect> words = text->rangeBoundsInPageSpace({0, 5});
    // ASSERT_ macros return without a value, which is why this helper returns void.
    ASSERT_TRUE(words);
    // The second rectangle lies far below the few lines of text, so no words can be found under it
    // later.
    for (const PageSpaceRect& r : {*words, PageSpaceRect{300, 120, 400, 100}}) {
        auto marker = std::make_shared<Marker>();
        marker->timestamp = DateTime::now();
        marker->pageNumber = 1;
        marker->points = {{r.left, r.top}, {r.right, r.bottom}};
        marker->tool = std::make_shared<HighlightMarkerTool>();
        archive.markers.append(1, marker);
    }
    archive.strokes.append(2, std::make_shared<Stroke>(QList<QPointF>{{5, 5}, {9, 9}}, 2, Paint{},
                                                       std::make_shared<Pen>()));
    ASSERT_TRUE(file_helpers::write(ArchiveRepository::archivePath(md5), archive.toText()));
}

// The files are made by a function, because the table is built before a test runs and the Pdfs
// object exists just within the test.
struct ChangeCase {
    const char* name;
    // Makes the old and the new file.
    std::function<std::pair<QString, QString>(changed_pdfs::Pdfs&)> files;
    bool withId; // the old file has a trailer /ID
    // Whether the old notes should be found for the new file.
    bool offered;
};

const ChangeCase kChanges[] = {
    {"IncrementalUpdateKeepsTheId",
     [](changed_pdfs::Pdfs& pdfs) {
         // An update changes the bytes, and so the MD5, but keeps the trailer /ID, by which the
         // two versions can be matched.
         const QString old = pdfs.written(QStringLiteral("book"), kText);
         return std::pair{old, pdfs.updated(old, QStringLiteral("filled"))};
     },
     true, true},
    {"WithoutIdSamePagesAndText",
     [](changed_pdfs::Pdfs& pdfs) {
         // With no /ID in the file, the pages and their text are what is left to recognise the
         // book by.
         const QString old =
             pdfs.withoutId(pdfs.written(QStringLiteral("book"), kText), QStringLiteral("bare"));
         return std::pair{old, pdfs.updated(old, QStringLiteral("filled"))};
     },
     false, true},
    {"WithoutIdOtherText",
     [](changed_pdfs::Pdfs& pdfs) {
         // Neither file has an /ID and both have two pages, so an equal page count must not be
         // enough for a match.
         return std::pair{
             pdfs.withoutId(pdfs.written(QStringLiteral("book"), kText), QStringLiteral("bare")),
             pdfs.withoutId(pdfs.written(QStringLiteral("other"), kOtherText),
                            QStringLiteral("otherbare"))};
     },
     false, false},
    {"AnotherBook",
     [](changed_pdfs::Pdfs& pdfs) {
         return std::pair{pdfs.written(QStringLiteral("book"), kText),
                          pdfs.written(QStringLiteral("other"), kOtherText)};
     },
     true, false},
};

class OlderNotesFinding : public testing::TestWithParam<ChangeCase> {};

// The order of steps is the point: the old book is looked up, which records it, then gets its
// notes, and then the changed file is looked up.
TEST_P(OlderNotesFinding, FindsTheNotesOfTheSameBookOnly) {
    file_helpers::freshDocumentsDir();
    changed_pdfs::Pdfs pdfs;
    const auto [oldPath, newPath] = GetParam().files(pdfs);
    const QString oldMd5 = FileUtils::md5OfFile(oldPath).value();
    const QString newMd5 = FileUtils::md5OfFile(newPath).value();
    // With equal digests both versions would share one archive, and there would be nothing to
    // find.
    ASSERT_NE(oldMd5, newMd5);

    const std::shared_ptr<PdfDocument> old = PdfDocument::open(oldPath);
    EXPECT_EQ(OlderNotes::find(*old, oldMd5), nullptr); // nothing earlier; the book is noted
    writeNotes(*old, oldMd5);
    const QByteArray oldNotes = file_helpers::read(ArchiveRepository::archivePath(oldMd5));

    const std::shared_ptr<PdfDocument> changed = PdfDocument::open(newPath);
    EXPECT_EQ(!old->permanentId().isEmpty(), GetParam().withId);
    if (GetParam().withId && GetParam().offered) {
        EXPECT_EQ(changed->permanentId(), old->permanentId());
    }
    const std::shared_ptr<Archive> found = OlderNotes::find(*changed, newMd5);
    ASSERT_EQ(found != nullptr, GetParam().offered);
    // Finding must leave the old archive as it was, byte for byte, whether or not its notes are
    // offered.
    EXPECT_EQ(file_helpers::read(ArchiveRepository::archivePath(oldMd5)), oldNotes);
    if (!found)
        return;
    // Both highlights come along. The first still has its words under it; the one over empty paper
    // cannot be checked against any text and is flagged as displaced instead of being dropped.
    ASSERT_EQ(found->markers.list(1)->size(), 2);
    EXPECT_FALSE(found->markers.list(1)->at(0)->displaced);
    EXPECT_TRUE(found->markers.list(1)->at(1)->displaced);
    EXPECT_EQ(found->strokes.list(2)->size(), 1);

    // Once the new version has notes of its own, nothing is offered any more.
    ASSERT_TRUE(file_helpers::write(ArchiveRepository::archivePath(newMd5), found->toText()));
    EXPECT_EQ(OlderNotes::find(*changed, newMd5), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Changes, OlderNotesFinding, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& test) {
                             // googletest allows just letters, digits and underscores in these
                             // names, hence the run-together case names.
                             return std::string(test.param.name);
                         });

// The index names each book once, the one seen last at the end, in the file the README names.
TEST(NotesIndex, KeepsOneEntryPerArchiveNewestLast) {
    const QString notes = file_helpers::freshDocumentsDir() + QStringLiteral("/Lekto/notes");
    const NotesIndex index(notes);
    const QString a(32, 'a'), b(32, 'b');
    // The digest a is recorded twice: its entry moves behind b instead of being doubled, so the
    // keys read b, a.
    for (const QString& md5 : {a, b, a})
        index.recordAndFindOlder(md5, {QByteArray("1234"), 3, QByteArray("abcd")});
    const QByteArray text = file_helpers::read(notes + QStringLiteral("/index.json"));
    // ordered_json keeps the keys in the order of the file; the plain json type sorts them and
    // would show a, b whatever was written.
    const ordered_json json = ordered_json::parse(text.toStdString());
    ASSERT_TRUE(json["archives"].is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json["archives"].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{b.toStdString(), a.toStdString()}));
}

} // namespace
