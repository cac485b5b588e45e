/*
 * Checks that file names which are not valid UTF-8 can be held as text and still lead to the right
 * file. A byte that does not decode is carried as a lone surrogate, 0xDC00 plus the byte, and
 * becomes that byte again on the way out. The conversion is tested alone, then behind file URLs,
 * then on real files made under such names.
 */
#include "utils/native_path.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct NameCase {
    QByteArray bytes;
    QString text; // what the name reads as
};

class NativePathTest : public ::testing::TestWithParam<NameCase> {};

// The text itself is checked as well as the way back: byte E9 must read as U+DCE9, and that must
// give E9 again.
TEST_P(NativePathTest, NamesSurviveTheRoundTripByteForByte) {
    const NameCase& c = GetParam();
    const QString text = NativePath::fromBytes(c.bytes);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(NativePath::toBytes(text), c.bytes);
}

// The last case guards the escape itself. ED B3 A9 would decode to U+DCE9, which stands for the
// single byte E9, so accepting it would turn three bytes into one. Each of the three is escaped
// instead.
INSTANTIATE_TEST_SUITE_P(
    Names, NativePathTest,
    ::testing::Values(
        NameCase{"/home/a/book.pdf", QStringLiteral("/home/a/book.pdf")},
        NameCase{"/home/a/\xe4\xb9\xa6.pdf", QStringLiteral("/home/a/书.pdf")},
        NameCase{"/home/a/\xf0\x9f\x93\x96.pdf", QStringLiteral("/home/a/📖.pdf")},
        // Latin-1 é, a lone continuation byte, a cut sequence at the end.
        NameCase{"caf\xe9.pdf", QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".pdf")},
        NameCase{"a\x80z", QStringLiteral("a") + QChar(0xDC80) + QStringLiteral("z")},
        NameCase{"x\xe4\xb9", QStringLiteral("x") + QChar(0xDCE4) + QChar(0xDCB9)},
        // UTF-8 forms that are not valid: overlong "/" and an encoded surrogate.
        NameCase{"\xc0\xaf", QString(QChar(0xDCC0)) + QChar(0xDCAF)},
        NameCase{"\xed\xb3\xa9", QString(QChar(0xDCED)) + QChar(0xDCB3) + QChar(0xDCA9)}));

} // namespace

namespace {

TEST(NativePathUrlTest, DroppedAddressesKeepTheirBytes) {
    struct Case {
        const char* url;
        QByteArray bytes; // the name as the system has it; empty: no local file
    };
    // Percent signs are decoded once only: %2523 becomes the characters %23 and not #. A host
    // stays in front as //server.
    const Case cases[] = {
        {"file:///tmp/caf%E9.pdf", "/tmp/caf\xe9.pdf"},
        {"file:///tmp/%E4%B9%A6%20x.pdf", "/tmp/\xe4\xb9\xa6 x.pdf"},
        {"file:///tmp/a%2523b.pdf", "/tmp/a%23b.pdf"},
        {"file://server/share/a.pdf", "//server/share/a.pdf"},
        {"https://example.com/a.pdf", ""},
    };
    for (const Case& c : cases) {
        const QString path = NativePath::fromLocalUrl(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(NativePath::toBytes(path), c.bytes) << c.url;
    }
}

TEST(NativePathInfoTest, AsksTheSystemAboutNamesQtCannotSpell) {
    QTemporaryDir dir;
    // Kept as bytes, so that names with a lone E9 can be appended and handed to the system calls
    // unchanged.
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray file = base + "/caf\xe9.pdf";
    const QByteArray folder = base + "/d\xe9";
    {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "12345", 5), 5);
        ::close(fd);
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    }
    struct Case {
        QByteArray bytes;
        bool exists, isFile, isDir;
        qint64 size;
    };
    // A size of -1 is not compared, because the size of a folder depends on the file system.
    const Case cases[] = {
        {file, true, true, false, 5},
        {folder, true, false, true, -1},
        {base + "/gone\xe9.pdf", false, false, false, 0},
    };
    for (const Case& c : cases) {
        const NativePath::Info info = NativePath::info(NativePath::fromBytes(c.bytes));
        EXPECT_EQ(info.exists, c.exists) << c.bytes.toStdString();
        EXPECT_EQ(info.isFile, c.isFile) << c.bytes.toStdString();
        EXPECT_EQ(info.isDir, c.isDir) << c.bytes.toStdString();
        if (c.size >= 0) {
            EXPECT_EQ(info.size, c.size) << c.bytes.toStdString();
        }
    }
    EXPECT_TRUE(NativePath::info(NativePath::fromBytes(file)).readable);
    EXPECT_FALSE(NativePath::info(NativePath::fromBytes(file)).modified.isNull());
}

} // namespace
