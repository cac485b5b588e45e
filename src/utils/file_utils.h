#pragma once

#include <QFuture>
#include <QString>

#include <optional>

namespace FileUtils {

// The lower-case hex MD5 of the whole file, or nothing when it cannot be read. Blocking: call it
// off the UI thread (calculateFileHash does).
std::optional<QString> md5OfFile(const QString& path);

// md5OfFile on the thread pool. The future's value is empty when the file cannot be read.
QFuture<std::optional<QString>> calculateFileHash(const QString& path);

} // namespace FileUtils
