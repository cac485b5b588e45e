#include "utils/native_path.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    QByteArray bytes;
    QString text; // what the name reads as
};

class NativePathTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NativePathTest, NamesSurviveTheRoundTripByteForByte) {
    const NameCase& c = GetParam();
    const QString text = NativePath::fromBytes(c.bytes);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(NativePath::toBytes(text), c.bytes);
}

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
