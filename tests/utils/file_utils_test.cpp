#include "utils/file_utils.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        file.close();
        EXPECT_EQ(FileUtils::md5OfFile(file.fileName()), c.md5) << c.name.toStdString();
        EXPECT_EQ(FileUtils::calculateFileHash(file.fileName()).result(), c.md5)
            << c.name.toStdString();
    }
    EXPECT_EQ(FileUtils::md5OfFile(dir.filePath("gone")), std::nullopt);
    EXPECT_EQ(FileUtils::md5OfFile(dir.path()), std::nullopt); // a directory is not a file
}
