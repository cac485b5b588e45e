/*
 * Writes and installs files under good and bad conditions and checks that a path holds either the
 * whole new content or exactly what was there before. The table gives the old content, the new
 * content, a size limit and the expected error; one parameterised test prepares the folder,
 * writes, and then compares content and folder entries. The single tests cover permissions,
 * symbolic links and installing without replacing.
 */
#include "utils/careful_file.h"

#include "support/file_helpers.h"
#include "support/file_size_limit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace {

// Asks the system for its own wording, so the comparison holds in any locale. It has to stand
// before the table, whose rows copy it during initialisation.
const QString kFileTooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));

struct WriteCase {
    const char* name;
    QString relativePath;
    std::optional<QByteArray> old; // the file before the write, if any
    QByteArray next;
    std::optional<rlim_t> sizeLimit; // how much room the disk has during the write
    QString error;                   // part of the reason, empty when the write succeeds
};

// The limits fall at different places: 4096 of 9000 bytes is partway, 0 stops the first byte, and
// 150 KiB of 200 KiB is far into the content.
const WriteCase kWriteCases[] = {
    {"NewFile", "a.json", std::nullopt, "{\"fresh\":1}", std::nullopt, {}},
    {"ReplacesAnOldFile", "a.json", QByteArray(1000, 'o'), QByteArray(3000, 'n'), std::nullopt, {}},
    {"EmptiesAFile", "a.json", QByteArray(1000, 'o'), {}, std::nullopt, {}},
    {"MakesMissingFolders", "x/y/z/a.json", std::nullopt, "made", std::nullopt, {}},
    {"FullPartWayKeepsTheOldFile", "a.json", QByteArray(6000, 'o'), QByteArray(9000, 'n'), 4096,
     kFileTooLarge},
    {"FullAtTheFirstByteKeepsTheOldFile", "a.json", QByteArray(100, 'o'), "n", 0, kFileTooLarge},
    // Cut inside the second chunk the check reads back.
    {"FullPastOneReadChunk", "a.json", QByteArray(10, 'o'), QByteArray(200 * 1024, 'n'), 150 * 1024,
     kFileTooLarge},
    {"FolderIsAFile", "blocker/a.json", std::nullopt, "x", std::nullopt,
     QStringLiteral("无法创建文件夹")},
};

class CarefulFileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CarefulFileWrite, LeavesTheWholeNewFileOrTheOldOneByteForByte) {
    const WriteCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.relativePath);
    if (c.old) {
        ASSERT_TRUE(file_helpers::write(path, *c.old));
    }
    // Puts a plain file where the path needs a folder, so that creating the folder must fail.
    if (c.error.contains(QStringLiteral("文件夹"))) {
        ASSERT_TRUE(file_helpers::write(dir.filePath(QStringLiteral("blocker")), "a file"));
    }

    // The limit starts only after the old file is written, since that may be larger (6000 bytes
    // against 4096). It ends before anything is checked, so it touches only the write under test.
    std::optional<FileSizeLimit> limit;
    if (c.sizeLimit) {
        limit.emplace(*c.sizeLimit);
        // Without an active limit the write would simply succeed, and the failure would point to
        // the wrong place.
        ASSERT_TRUE(limit->active());
    }
    // An empty optional means success; otherwise it holds the reason for the failure.
    const std::optional<QString> failed = CarefulFile::write(path, c.next);
    limit.reset();

    if (c.error.isEmpty()) {
        EXPECT_EQ(failed, std::nullopt) << failed.value_or(QString()).toStdString();
        EXPECT_EQ(file_helpers::read(path), c.next);
    } else {
        ASSERT_TRUE(failed);
        EXPECT_TRUE(failed->contains(c.error)) << failed->toStdString();
        // A failed write must not leave a new file where there was none, nor remove one that was
        // there.
        EXPECT_EQ(QFileInfo::exists(path), c.old.has_value());
        EXPECT_EQ(file_helpers::read(path), c.old.value_or(QByteArray()));
    }
    // Nothing staged is left beside the file, whatever happened.
    const QStringList expected =
        QFileInfo::exists(path) ? QStringList{QFileInfo(path).fileName()} : QStringList{};
    EXPECT_EQ(file_helpers::entries(QFileInfo(path).absolutePath()), expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, CarefulFileWrite, ::testing::ValuesIn(kWriteCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CarefulFileTest, AReplacedFileKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("private.json"));
    ASSERT_TRUE(file_helpers::write(path, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    ASSERT_EQ(CarefulFile::write(path, "new"), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// Writes through a link and checks both sides: the link is still a link, and its target in the
// other folder has the new content. Replacing the link itself would leave the target at "old".
TEST(CarefulFileTest, ALinkStaysALinkToTheNewContent) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("synced/a.json"));
    const QString link = dir.filePath(QStringLiteral("a.json"));
    ASSERT_TRUE(file_helpers::write(real, "old"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_EQ(CarefulFile::write(link, "new"), std::nullopt);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(file_helpers::read(real), "new");
}

TEST(CarefulFileTest, InstallWithoutReplacingKeepsAFileThatIsThere) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    const QString staged = dir.filePath(QStringLiteral(".out.pdf.part"));
    ASSERT_TRUE(file_helpers::write(path, "theirs"));
    ASSERT_TRUE(file_helpers::write(staged, "ours"));
    // A returned reason means that nothing was installed. Both files keep their content, so the
    // caller still has the staged one and can try again.
    EXPECT_TRUE(CarefulFile::install(staged, path, false));
    EXPECT_EQ(file_helpers::read(path), "theirs");
    EXPECT_EQ(file_helpers::read(staged), "ours");

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(CarefulFile::install(staged, path, false), std::nullopt);
    EXPECT_EQ(file_helpers::read(path), "ours");
    // Installing uses up the staged file: its content is now at `path` and its old name is gone.
    EXPECT_FALSE(QFileInfo::exists(staged));
}

} // namespace
