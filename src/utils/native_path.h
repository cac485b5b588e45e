#pragma once

#include <QByteArray>
#include <QString>

// File names on Linux are bytes, not text. A name that is valid UTF-8 becomes its text; each byte
// of a name that is not (a Latin-1 "caf\xe9.pdf") becomes one code point U+DC80..U+DCFF, so the
// name survives the trip into a QString, the shelf's JSON and back to the system unchanged.
// Use these wherever a path comes from or goes to the operating system.
namespace NativePath {

QString fromBytes(const QByteArray& bytes);
QByteArray toBytes(const QString& path);

} // namespace NativePath
