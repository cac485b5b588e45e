/*
 * Checks that the file helpers give an MD5 only for a regular file read to its end, and nothing
 * otherwise. Each test makes its files in a temporary folder of its own and puts a table of cases
 * through the helpers. The direct digest and the one handed over through result() are held to the
 * same values, and opening is checked beside hashing so that both agree on which paths are
 * readable.
 */
#include "utils/file_utils.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(FileUtilsTest, Md5IsTheDigestOfAllBytesOrNothing) {
    QTemporaryDir dir;
    // Larger than any read chunk, so a digest of only the first chunk would differ.
    const QByteArray big(5 * 1024 * 1024 + 7, 'x');
    const struct {
        QString name;
        QByteArray bytes;
        QString md5;
    } cases[] = {
        {"empty", {}, "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"big", big,
         QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Md5).toHex())},
    };
    for (const auto& c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // QFile buffers what is written, so the file must be closed before the helpers open it
        // again by name.
        file.close();
        EXPECT_EQ(FileUtils::md5OfFile(file.fileName()), c.md5) << c.name.toStdString();
        EXPECT_EQ(FileUtils::calculateFileHash(file.fileName()).result(), c.md5)
            << c.name.toStdString();
    }
    // A missing file must differ from an empty one, which has a digest of its own in the first
    // case.
    EXPECT_EQ(FileUtils::md5OfFile(dir.filePath("gone")), std::nullopt);
}

TEST(FileUtilsTest, OnlyRegularFilesAreReadAndNothingBlocks) {
    QTemporaryDir dir;
    QFile regular(dir.filePath("book.pdf"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write("abc");
    regular.close();
    const QString pipe = dir.filePath("pipe.pdf");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.pdf")));
    ASSERT_TRUE(QFile::link(regular.fileName(), dir.filePath("link.pdf")));
    const struct {
        QString path;
        bool readable;
    } cases[] = {
        {regular.fileName(), true},
        {dir.filePath("link.pdf"), true},  // a link to a regular file is that file
        {pipe, false},                     // opening it would wait for a writer
        {dir.filePath("zero.pdf"), false}, // reading it would never end
        {dir.path(), false},
        {dir.filePath("gone"), false},
    };
    for (const auto& c : cases) {
        QFile file;
        QString error;
        EXPECT_EQ(FileUtils::openRegularFile(file, c.path, &error), c.readable)
            << c.path.toStdString();
        // The error text is filled exactly when opening is refused; success leaves it empty.
        EXPECT_EQ(error.isEmpty(), c.readable) << c.path.toStdString();
        const auto md5 = FileUtils::md5OfFile(c.path);
        EXPECT_EQ(md5.has_value(), c.readable) << c.path.toStdString();
        if (md5) {
            EXPECT_EQ(*md5, "900150983cd24fb0d6963f7d28e17f72");
        }
    }
    // A digest stops when asked to.
    const std::atomic<bool> stop{true};
    // The flag is set before the call and this file hashed well in the loop above, so only the
    // flag can explain the missing digest.
    EXPECT_EQ(FileUtils::md5OfFile(regular.fileName(), &stop), std::nullopt);
}
