/*
 * Tests how ArchiveSaver brings a changing Archive to disk. The test and the saver share one
 * archive object: a test edits it, calls scheduleSave(), and then waits for the delayed save,
 * calls flush() or destroys the saver. The expected file content is the archive's own toText().
 * Further tests put an unreadable file in the way, or make writing fail for a while, and watch
 * what stays on disk, what remains pending and which messages reach the user.
 */
#include "data/archive_saver.h"

#include "data/repositories/archive_repository.h"
#include "support/file_helpers.h"
#include "support/file_size_limit.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

const QString kMd5 = QStringLiteral("fedcba9876543210fedcba9876543210");

class ArchiveSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        documents = file_helpers::freshDocumentsDir();
        // Has to follow the line above, because the archive path lies inside the documents folder
        // set up there.
        path = ArchiveRepository::archivePath(kMd5);
        notes = QFileInfo(path).absolutePath();
        archive = std::make_shared<Archive>(Archive::create());
    }

    // Changes the shared archive without telling the saver; scheduleSave() has to follow for the
    // change to be saved.
    void addStroke(int page) {
        archive->strokes.append(page, std::make_shared<Stroke>(QList<QPointF>{{1, 2}}, page,
                                                               Paint{}, std::make_shared<Pen>()));
    }

    QString documents;
    QString path;
    QString notes;
    std::shared_ptr<Archive> archive;
};

using ArchiveSaverFiles = ArchiveSaverTest;

TEST_F(ArchiveSaverFiles, WritesNothingWithoutAChange) {
    {
        // Neither flush() nor the destructor at the end of the block may create the folder when
        // nothing is pending, and flush() counts that as success.
        ArchiveSaver saver(path, archive);
        EXPECT_TRUE(saver.flush());
    }
    EXPECT_FALSE(QFileInfo::exists(documents));
}

TEST_F(ArchiveSaverFiles, SavesAfterAChangeWithoutLeavingTemporaryFiles) {
    ArchiveSaver saver(path, archive);
    // The spy has to exist before the save is scheduled, or it could miss the signal.
    QSignalSpy saved(&saver, &ArchiveSaver::saved);
    addStroke(4);
    saver.scheduleSave();
    // Scheduling writes nothing by itself; the change stays pending until the event loop runs
    // inside wait() below.
    EXPECT_TRUE(saver.hasPendingChanges());
    // The delayed save comes by itself.
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_FALSE(saver.hasPendingChanges());
    EXPECT_EQ(file_helpers::read(path), archive->toText());
    EXPECT_EQ(file_helpers::entries(notes), QStringList{kMd5 + ".json"});

    addStroke(4);
    saver.scheduleSave();
    // This save replaces an existing file, and flush() does it at once without the event loop.
    EXPECT_TRUE(saver.flush());
    const std::optional<Archive> back = ArchiveRepository::decode(file_helpers::read(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->strokes.list(4)->size(), 2);
    EXPECT_EQ(file_helpers::entries(notes), QStringList{kMd5 + ".json"});
}

TEST_F(ArchiveSaverFiles, SavesPendingChangesWhenDestroyed) {
    {
        // The block ends with the change still pending, so the destructor has to write it.
        ArchiveSaver saver(path, archive);
        addStroke(1);
        saver.scheduleSave();
    }
    EXPECT_EQ(file_helpers::read(path), archive->toText());
}

struct ExistingCase {
    const char* name;
    const char* fixture;
    // True when the old file must be kept under another name before the first save.
    bool setAside;
    const char* reason = ""; // what the message says was wrong with the file
};

// An empty file has nothing to keep and a readable archive is simply replaced, so neither is set
// aside or reported.
const ExistingCase kExistingCases[] = {
    {"NotAnObject", "array.json", true, "expected a JSON object"},
    {"LassoStroke", "lasso_stroke.json", true, "Unknown tool type: lasso"},
    {"PageListedTwice", "page_listed_twice.json", true, "page 3 is listed twice"},
    {"EmptyFile", "empty.json", false},
    {"ReadableArchive", "reference.json", false},
};

class ArchiveSaverExisting : public ArchiveSaverTest,
                             public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ArchiveSaverExisting, NeverWritesOverAnUnreadableFile) {
    const ExistingCase& c = GetParam();
    const QByteArray original =
        file_helpers::read(test_paths::data(QStringLiteral("archives/") + c.fixture));
    ASSERT_TRUE(file_helpers::write(path, original));

    ArchiveSaver saver(path, archive);
    QSignalSpy messages(&saver, &ArchiveSaver::messageForUser);
    addStroke(2);
    saver.scheduleSave();
    ASSERT_TRUE(saver.flush());
    // The second save finds the file written by the first, which is readable, so there must still
    // be one set-aside file and one message.
    addStroke(2);
    saver.scheduleSave();
    ASSERT_TRUE(saver.flush());

    EXPECT_EQ(file_helpers::read(path), archive->toText());
    QStringList files = file_helpers::entries(notes);
    // What remains after this is whatever the saver put beside the archive.
    files.removeOne(kMd5 + ".json");
    if (!c.setAside) {
        EXPECT_TRUE(files.isEmpty()) << files.join(' ').toStdString();
        EXPECT_EQ(messages.count(), 0);
        return;
    }
    ASSERT_EQ(files.size(), 1);
    // The set-aside name is the archive's name with ".unreadable-" and 14 digits added.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1\\.json\\.unreadable-\\d{14}$").arg(kMd5))
                    .match(files.first())
                    .hasMatch())
        << files.first().toStdString();
    EXPECT_EQ(file_helpers::read(notes + '/' + files.first()), original);
    ASSERT_EQ(messages.count(), 1);
    const QString message = messages.first().first().toString();
    // The message has to name the set-aside file so that the user can find it.
    EXPECT_TRUE(message.contains(files.first())) << message.toStdString();
    EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveSaverExisting, ::testing::ValuesIn(kExistingCases),
                         [](const auto& test) { return std::string(test.param.name); });

enum class Fault { folderIsAFile, diskFull };

struct FaultCase {
    const char* name;
    Fault fault;
    // A QString, since the disk case takes its text from strerror() at run time.
    QString reason; // what the user is told after "批注保存失败："
};

// The full disk is imitated by a limit on file size, so the system reports EFBIG and not the error
// of a disk without space.
const FaultCase kFaultCases[] = {
    {"FolderIsAFile", Fault::folderIsAFile, QStringLiteral("无法创建文件夹 ")},
    {"DiskFull", Fault::diskFull, QString::fromLocal8Bit(std::strerror(EFBIG))},
};

class ArchiveSaverFaults : public ArchiveSaverTest,
                           public ::testing::WithParamInterface<FaultCase> {
protected:
    // Makes every save fail until `lift()`; returns what is on disk now.
    QByteArray startFault() {
        if (GetParam().fault == Fault::folderIsAFile) {
            // A plain file takes the name of a folder on the way to the archive, so the notes
            // folder cannot be created. Nothing is stored yet, hence the empty result.
            _blocker = documents + QStringLiteral("/Lekto");
            EXPECT_TRUE(file_helpers::write(_blocker, "not a folder"));
            return {};
        }
        // An archive of six strokes is on disk; the disk then has no room for a larger one.
        for (int i = 0; i < 6; ++i)
            addStroke(1);
        const QByteArray stored = archive->toText();
        EXPECT_TRUE(file_helpers::write(path, stored));
        // The limit equals the stored size: six strokes just fit, and the seventh added by the
        // test does not.
        _limit.emplace(stored.size());
        EXPECT_TRUE(_limit->active());
        return stored;
    }
    void lift() {
        // Resetting does nothing in the folder case, where no limit was set; the blocker is
        // removed just in that case.
        _limit.reset();
        if (!_blocker.isEmpty()) {
            ASSERT_TRUE(QFile::remove(_blocker));
        }
    }

private:
    QString _blocker;
    std::optional<FileSizeLimit> _limit;
};

TEST_P(ArchiveSaverFaults, KeepsTheEditsTellsOnceAndSavesWhenTheFaultIsGone) {
    // The fault starts first because in the disk case it also adds the six strokes and stores them
    // before the saver exists.
    const QByteArray before = startFault();
    ArchiveSaver saver(path, archive);
    QSignalSpy messages(&saver, &ArchiveSaver::messageForUser);
    QSignalSpy saved(&saver, &ArchiveSaver::saved);

    for (int edit = 0; edit < 2; ++edit) {
        addStroke(1);
        saver.scheduleSave();
        // A failed flush() reports false, keeps the change pending and leaves the earlier file
        // byte for byte as it was.
        EXPECT_FALSE(saver.flush());
        EXPECT_TRUE(saver.hasPendingChanges());
        EXPECT_EQ(file_helpers::read(path), before);
    }
    // Two failures in a row give one message, so a lasting fault does not repeat itself at each
    // edit.
    ASSERT_EQ(messages.count(), 1);
    const QString message = messages.first().first().toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("批注保存失败：") + GetParam().reason))
        << message.toStdString();

    // Room again: the saver tries by itself, without another edit.
    lift();
    // The wait runs the event loop, where the saver's own retry has to come within 30 seconds.
    ASSERT_TRUE(saved.wait(30000));
    EXPECT_FALSE(saver.hasPendingChanges());
    EXPECT_EQ(file_helpers::read(path), archive->toText());
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(file_helpers::entries(notes).contains(kMd5 + ".json"));
    // The failed attempts must not have left partial files beside the archive.
    EXPECT_EQ(file_helpers::entries(notes).size(), 1);

    // A new streak of failures is told again.
    {
        // With a limit of 0 no file can take a single byte. The limit ends with the block, before
        // the flush() that has to succeed.
        const FileSizeLimit full(0);
        ASSERT_TRUE(full.active());
        addStroke(1);
        saver.scheduleSave();
        EXPECT_FALSE(saver.flush());
    }
    // The successful save in between ended the first streak, so this failure is reported as a new
    // one.
    EXPECT_EQ(messages.count(), 2);
    EXPECT_TRUE(saver.flush());
    EXPECT_EQ(file_helpers::read(path), archive->toText());
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveSaverFaults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
