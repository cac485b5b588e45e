#include "data/archive_saver.h"
#include "data/archive_sync.h"
#include "data/document_annotations.h"
#include "utils/careful_file.h"

#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

namespace {

const QString kMd5 = QStringLiteral("00112233445566778899aabbccddeeff");

StrokePtr stroke(int page, double x) {
    return std::make_shared<Stroke>(QList<QPointF>{{x, 1}, {x, 2}}, page, Paint{},
                                    std::make_shared<Pen>());
}

// The stroke positions per page of an archive, in order, as "page:x".
QStringList strokes(const Archive& archive) {
    QStringList out;
    for (const auto& [page, items] : archive.strokes)
        for (const StrokePtr& s : items)
            out << QStringLiteral("%1:%2").arg(page).arg(s->points[0].x());
    out.sort();
    return out;
}

QStringList strokesOnDisk(const QString& path) {
    const std::optional<Archive> archive = ArchiveRepository::decode(file_helpers::read(path));
    return archive ? strokes(*archive) : QStringList{QStringLiteral("unreadable")};
}

// One program instance with the book open: the archive as it loaded it, kept in step with the
// shared file and saved the way a reader tab saves it.
struct Instance {
    explicit Instance(const QString& path)
        : base(ArchiveSnapshot::read(path))
        , live(std::make_shared<Archive>(
              base.text.isEmpty() ? Archive::create() : *ArchiveRepository::decode(base.text)))
        , sync(path, live, base)
        , saver(path, live) {
        saver.setSync(&sync);
    }
    void draw(int page, double x) {
        live->strokes.append(page, stroke(page, x));
        saver.scheduleSave();
    }
    void erase(int page, double x) {
        for (const StrokePtr& s : *live->strokes.list(page))
            if (s->points[0].x() == x) {
                live->strokes.take(page, s);
                break;
            }
        saver.scheduleSave();
    }

    ArchiveSnapshot base;
    std::shared_ptr<Archive> live;
    ArchiveSync sync;
    ArchiveSaver saver;
};

// Two machines share the notes folder and draw on the same book in turn, each saving over what
// it loaded: both sets of strokes end up in the file and in each machine's view of it.
TEST(ArchiveSync, TwoInstancesDrawingInTurnKeepEachOthersStrokes) {
    file_helpers::freshDocumentsDir();
    const QString path = ArchiveRepository::archivePath(kMd5);
    Instance first(path);
    Instance second(path);

    first.draw(1, 10);
    ASSERT_TRUE(first.saver.flush());
    second.draw(1, 20);
    second.draw(2, 21);
    QSignalSpy merged(&second.saver, &ArchiveSaver::merged);
    ASSERT_TRUE(second.saver.flush());
    EXPECT_EQ(merged.count(), 1);
    first.draw(3, 30);
    first.erase(1, 10);
    ASSERT_TRUE(first.saver.flush());

    const QStringList all{"1:20", "2:21", "3:30"};
    EXPECT_EQ(strokesOnDisk(path), all);
    EXPECT_EQ(strokes(*first.live), all);
    // The second one sees the first one's last changes at its next look.
    EXPECT_EQ(second.sync.reconcile(), ArchiveSync::Outcome::merged);
    EXPECT_EQ(strokes(*second.live), all);
    // Nothing new since: the save that follows changes nothing, and merges nothing.
    EXPECT_EQ(second.sync.reconcile(), ArchiveSync::Outcome::unchanged);
}

// Another program wrote something that is no archive over the file: the save keeps that file
// aside instead of writing over it, and says so.
TEST(ArchiveSync, FileTurnedUnreadableIsSetAsideBeforeTheSave) {
    const QString documents = file_helpers::freshDocumentsDir();
    const QString path = ArchiveRepository::archivePath(kMd5);
    Instance instance(path);
    instance.draw(1, 10);
    ASSERT_TRUE(instance.saver.flush());
    ASSERT_TRUE(file_helpers::write(path, "{ cut off"));

    QSignalSpy told(&instance.saver, &ArchiveSaver::messageForUser);
    instance.draw(1, 11);
    ASSERT_TRUE(instance.saver.flush());
    EXPECT_EQ(strokesOnDisk(path), (QStringList{"1:10", "1:11"}));
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({kMd5 + QStringLiteral(".json.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(file_helpers::read(QFileInfo(path).dir().filePath(aside[0])), "{ cut off");
    EXPECT_EQ(told.count(), 1);
}

// An open book with nothing to save picks up what another machine wrote, replaced by a rename as
// sync tools do, and again after the next such replacement.
TEST(ArchiveSync, OpenBookShowsStrokesWrittenElsewhere) {
    file_helpers::freshDocumentsDir();
    const QString path = ArchiveRepository::archivePath(kMd5);
    Archive elsewhere = Archive::create();
    elsewhere.strokes.append(1, stroke(1, 10));
    ASSERT_FALSE(CarefulFile::makeFolderFor(path));
    ASSERT_FALSE(CarefulFile::write(path, elsewhere.toText()));

    auto state = DocumentAnnotations::acquire(path);
    QSignalSpy changed(state.get(), &DocumentAnnotations::changed);
    Book book;
    book.md5 = kMd5;
    state->load(ArchiveRepository(), book);
    ASSERT_TRUE(changed.wait(10000));
    ASSERT_EQ(strokes(*state->archive()), QStringList{"1:10"});

    for (const double x : {20.0, 30.0}) {
        SCOPED_TRACE(x);
        elsewhere.strokes.append(2, stroke(2, x));
        changed.clear();
        ASSERT_FALSE(CarefulFile::write(path, elsewhere.toText()));
        ASSERT_TRUE(changed.wait(10000));
        EXPECT_EQ(strokes(*state->archive()), strokes(elsewhere));
    }
}

} // namespace
