#include "data/archive_saver.h"

#include "data/repositories/archive_repository.h"
#include "support/file_helpers.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

const QString kMd5 = QStringLiteral("fedcba9876543210fedcba9876543210");

class ArchiveSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        documents = file_helpers::freshDocumentsDir();
        path = ArchiveRepository::archivePath(kMd5);
        notes = QFileInfo(path).absolutePath();
        archive = std::make_shared<Archive>(Archive::create());
    }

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
        ArchiveSaver saver(path, archive);
        EXPECT_TRUE(saver.flush());
    }
    EXPECT_FALSE(QFileInfo::exists(documents));
}

TEST_F(ArchiveSaverFiles, SavesAfterAChangeWithoutLeavingTemporaryFiles) {
    ArchiveSaver saver(path, archive);
    QSignalSpy saved(&saver, &ArchiveSaver::saved);
    addStroke(4);
    saver.scheduleSave();
    EXPECT_TRUE(saver.hasPendingChanges());
    // The delayed save comes by itself.
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_FALSE(saver.hasPendingChanges());
    EXPECT_EQ(file_helpers::read(path), archive->toText());
    EXPECT_EQ(file_helpers::entries(notes), QStringList{kMd5 + ".json"});

    addStroke(4);
    saver.scheduleSave();
    EXPECT_TRUE(saver.flush());
    const std::optional<Archive> back = ArchiveRepository::decode(file_helpers::read(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->strokes.list(4)->size(), 2);
    EXPECT_EQ(file_helpers::entries(notes), QStringList{kMd5 + ".json"});
}

TEST_F(ArchiveSaverFiles, SavesPendingChangesWhenDestroyed) {
    {
        ArchiveSaver saver(path, archive);
        addStroke(1);
        saver.scheduleSave();
    }
    EXPECT_EQ(file_helpers::read(path), archive->toText());
}

struct ExistingCase {
    const char* name;
    const char* fixture;
    bool setAside;
    const char* reason = ""; // what the message says was wrong with the file
};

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
    addStroke(2);
    saver.scheduleSave();
    ASSERT_TRUE(saver.flush());

    EXPECT_EQ(file_helpers::read(path), archive->toText());
    QStringList files = file_helpers::entries(notes);
    files.removeOne(kMd5 + ".json");
    if (!c.setAside) {
        EXPECT_TRUE(files.isEmpty()) << files.join(' ').toStdString();
        EXPECT_EQ(messages.count(), 0);
        return;
    }
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1\\.json\\.unreadable-\\d{14}$").arg(kMd5))
                    .match(files.first())
                    .hasMatch())
        << files.first().toStdString();
    EXPECT_EQ(file_helpers::read(notes + '/' + files.first()), original);
    ASSERT_EQ(messages.count(), 1);
    const QString message = messages.first().first().toString();
    EXPECT_TRUE(message.contains(files.first())) << message.toStdString();
    EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveSaverExisting, ::testing::ValuesIn(kExistingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveSaverFiles, ReportsAFailureOnceAndRetriesOnTheNextChange) {
    // A plain file where the "Lekto" folder belongs makes every save fail.
    const QString blocker = documents + QStringLiteral("/Lekto");
    ASSERT_TRUE(file_helpers::write(blocker, "not a folder"));
    ArchiveSaver saver(path, archive);
    QSignalSpy messages(&saver, &ArchiveSaver::messageForUser);

    addStroke(1);
    saver.scheduleSave();
    EXPECT_FALSE(saver.flush());
    EXPECT_TRUE(saver.hasPendingChanges());
    addStroke(1);
    saver.scheduleSave();
    EXPECT_FALSE(saver.flush());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.first().first().toString(), QStringLiteral("批注保存失败: ") + path);

    ASSERT_TRUE(QFile::remove(blocker));
    addStroke(1);
    saver.scheduleSave();
    EXPECT_TRUE(saver.flush());
    EXPECT_EQ(file_helpers::read(path), archive->toText());
    EXPECT_EQ(messages.count(), 1);
}

} // namespace
