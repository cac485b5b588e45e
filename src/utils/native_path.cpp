/*
 * Converts file names between raw bytes and QString without loss, and queries the system with the
 * bytes. fromBytes() copies valid UTF-8 sequences as text and escapes any other byte as a lone low
 * surrogate, which toBytes() turns back into that byte. The two must agree on the escape range,
 * and info() relies on toBytes() to reach the file that was named.
 */
#include "utils/native_path.h"

#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Added to the byte's value: 0xE9 becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence starting at `at`, or 0 when the byte there does not
// start one (overlong forms, surrogates and values past U+10FFFF are not valid).
int validSequenceLength(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return uchar(bytes[i]); };
    const uchar lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    // The smallest value that needs this length. The bytes C0 AF decode to 0x2F, below 0x80, and
    // are refused as overlong.
    char32_t min = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, value = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Refusing encoded surrogates keeps the escapes unambiguous: valid text never yields a lone
    // one.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

namespace NativePath {

QString fromBytes(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = validSequenceLength(bytes, at);
        // Only one byte is consumed, so a valid sequence right after it is still recognised.
        if (length == 0) {
            text += QChar(char16_t(kEscapeBase + uchar(bytes[at])));
            ++at;
        } else {
            text += QString::fromUtf8(bytes.constData() + at, length);
            at += length;
        }
    }
    return text;
}

QByteArray toBytes(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype at = 0;
    while (at < path.size()) {
        const char16_t unit = path[at].unicode();
        // Escapes start at 0xDC80 because bytes below 0x80 are always valid by themselves.
        if (unit >= 0xDC80 && unit <= 0xDCFF) {
            bytes += char(unit - kEscapeBase);
            // A pair is taken whole, or its second half could pass for an escape: U+1F480 is D83D
            // DC80.
            ++at;
        } else if (QChar::isHighSurrogate(unit) && at + 1 < path.size() &&
                   QChar::isLowSurrogate(path[at + 1].unicode())) {
            bytes += QStringView(path).mid(at, 2).toUtf8();
            at += 2;
        } else {
            bytes += QStringView(path).mid(at, 1).toUtf8();
            ++at;
        }
    }
    return bytes;
}

QString fromLocalUrl(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    // The host part of file://host/path is not part of the name (toLocalFile keeps it as //host).
    const QString host = url.host();
    // The path is taken still encoded and decoded here to bytes, so %E9 arrives as the byte 0xE9
    // and not as replaced text.
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return host.isEmpty() ? fromBytes(path) : QStringLiteral("//") + host + fromBytes(path);
}

Info info(const QString& path) {
    Info result;
    struct stat st {};
    const QByteArray native = toBytes(path);
    // On failure the defaults stand, so a dangling link counts as not existing.
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0)
        return result;
    result.exists = true;
    result.isFile = S_ISREG(st.st_mode);
    result.isDir = S_ISDIR(st.st_mode);
    result.readable = ::access(native.constData(), R_OK) == 0;
    result.size = st.st_size;
    result.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                     st.st_mtim.tv_nsec / 1000000);
    return result;
}

} // namespace NativePath
