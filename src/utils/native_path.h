#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QUrl;

// File names on Linux are bytes, not text. A name that is valid UTF-8 becomes its text; each byte
// of a name that is not (a Latin-1 "caf\xe9.pdf") becomes one code point U+DC80..U+DCFF, so the
// name survives the trip into a QString, the shelf's JSON and back to the system unchanged.
// Use these wherever a path comes from or goes to the operating system.
namespace NativePath {

QString fromBytes(const QByteArray& bytes);
QByteArray toBytes(const QString& path);

// The path of a file:// address with its bytes as they were sent: percent escapes of a name that
// is not UTF-8 come back as that name. Empty for anything but a local file.
QString fromLocalUrl(const QUrl& url);

// What the system says of a path (links followed), for the paths above. QFileInfo cannot ask
// about a name that is not UTF-8.
struct Info {
    bool exists = false;
    bool isFile = false;
    bool isDir = false;
    bool readable = false;
    qint64 size = 0;
    QDateTime modified;
};
Info info(const QString& path);

} // namespace NativePath
