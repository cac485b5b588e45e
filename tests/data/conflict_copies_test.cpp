/*
 * Checks how conflict copies of an archive are found by name and what opening the book does with
 * them. The name cases write one file each and ask ConflictCopies::find for the copies of the
 * archive beside it. The merge test goes through DocumentAnnotations, as loading a book does, and
 * then looks at three places: the archive in memory, the archive on disk and the folder of merged
 * copies. Strokes are told apart by the x of their first point alone.
 */
#include "data/conflict_copies.h"
#include "data/document_annotations.h"

#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

namespace {

const QString kMd5 = QStringLiteral("ffeeddccbbaa99887766554433221100");

QByteArray archiveWith(const QList<double>& xs) {
    Archive archive = Archive::create();
    for (double x : xs)
        archive.strokes.append(1, std::make_shared<Stroke>(QList<QPointF>{{x, 1}}, 1, Paint{},
                                                           std::make_shared<Pen>()));
    return archive.toText();
}

// Sorted, so that the order in which copies are merged does not matter to the comparisons. A page
// without strokes may have no list at all, which gives an empty result.
QList<double> strokeXs(const Archive& archive) {
    QList<double> xs;
    if (const QList<StrokePtr>* list = archive.strokes.list(1))
        for (const StrokePtr& s : *list)
            xs << s->points[0].x();
    std::sort(xs.begin(), xs.end());
    return xs;
}

struct NameCase {
    const char* name;
    const char* suffix; // after the archive's digest
    bool isCopy;
};

// The last case puts a 0 right after the digest, so the name starts with 33 hex digits and belongs
// to another archive although it begins with this one's digest.
const NameCase kNames[] = {
    {"Syncthing", ".sync-conflict-20260101-120000-ABC1234.json", true},
    {"Dropbox", " (conflicted copy).json", true},
    {"DropboxWithMachineAndDate", " (laptop's conflicted copy 2026-01-01).json", true},
    {"Nextcloud", " (conflict 2026-01-01 120000).json", true},
    {"TheArchiveItself", ".json", false},
    {"NotJson", ".sync-conflict-20260101-120000-ABC1234.json.tmp", false},
    {"NoConflict", ".backup.json", false},
    {"AnotherDigest", "0.sync-conflict-20260101-120000-ABC1234.json", false},
};

class ConflictCopyNames : public testing::TestWithParam<NameCase> {};

TEST_P(ConflictCopyNames, AreToldFromOtherFiles) {
    const QString notes = file_helpers::freshDocumentsDir() + QStringLiteral("/Lekto/notes/");
    const QString file = notes + kMd5 + QString::fromUtf8(GetParam().suffix);
    ASSERT_TRUE(file_helpers::write(file, archiveWith({1})));
    // The archive itself is not written here, except in the case where it is the file under test:
    // the search needs only its path.
    const QStringList found = ConflictCopies::find(notes + kMd5 + QStringLiteral(".json"));
    EXPECT_EQ(found, GetParam().isCopy ? QStringList{file} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Names, ConflictCopyNames, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NameCase>& test) {
                             return std::string(test.param.name);
                         });

// Opening the book merges the copies' items into its archive and moves the copies aside; one
// that cannot be read stays where it is and is named to the user. Opening it again merges
// nothing twice.
TEST(ConflictCopies, MergedWhenTheBookOpensThenMovedIntoMerged) {
    const QString notes = file_helpers::freshDocumentsDir() + QStringLiteral("/Lekto/notes/");
    const QString path = notes + kMd5 + QStringLiteral(".json");
    const QString syncthing = kMd5 + QStringLiteral(".sync-conflict-20260101-120000-ABC1234.json");
    const QString dropbox = kMd5 + QStringLiteral(" (conflicted copy).json");
    const QString broken = kMd5 + QStringLiteral(".sync-conflict-20260102-080000-XYZ9876.json");
    // The stroke at 1 is both in the archive and in the first copy, so {1, 2}, {1, 3} and {4} have
    // to give {1, 2, 3, 4}, with 1 once.
    ASSERT_TRUE(file_helpers::write(path, archiveWith({1, 2})));
    ASSERT_TRUE(file_helpers::write(notes + syncthing, archiveWith({1, 3})));
    ASSERT_TRUE(file_helpers::write(notes + dropbox, archiveWith({4})));
    ASSERT_TRUE(file_helpers::write(notes + broken, "{\"markers\": "));
    const QByteArray syncthingBytes = file_helpers::read(notes + syncthing);

    // The second round starts from the merged file with only the broken copy left beside it, so
    // the same expectations show that nothing was added again and that the user is told again.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        auto state = DocumentAnnotations::acquire(path);
        QSignalSpy changed(state.get(), &DocumentAnnotations::changed);
        QSignalSpy told(state.get(), &DocumentAnnotations::messageForUser);
        Book book;
        book.md5 = kMd5;
        state->load(ArchiveRepository(), book);
        ASSERT_TRUE(changed.wait(10000));
        EXPECT_EQ(strokeXs(*state->archive()), (QList<double>{1, 2, 3, 4}));
        // Read straight after the signal with no further wait, so the merged archive has to be on
        // disk by the time the change is announced.
        const std::optional<Archive> saved = ArchiveRepository::decode(file_helpers::read(path));
        ASSERT_TRUE(saved);
        EXPECT_EQ(strokeXs(*saved), (QList<double>{1, 2, 3, 4}));
        EXPECT_EQ(file_helpers::entries(notes + QStringLiteral("merged")),
                  (QStringList{dropbox, syncthing}));
        // The copy is moved byte for byte, not written anew from the decoded archive.
        EXPECT_EQ(file_helpers::read(notes + QStringLiteral("merged/") + syncthing),
                  syncthingBytes);
        EXPECT_TRUE(QFile::exists(notes + broken));
        ASSERT_EQ(told.count(), 1);
        EXPECT_TRUE(told[0][0].toString().contains(broken));
    }
}

} // namespace
