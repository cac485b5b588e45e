#pragma once

#include <QFuture>
#include <QString>

#include <atomic>
#include <optional>

class QFile;

namespace FileUtils {

// Opens `path` for reading only if it is a regular file (a link to one counts), and never blocks
// doing so: a named pipe, a device such as /dev/zero or a directory is refused. On failure
// `error` (when given) says why.
bool openRegularFile(QFile& file, const QString& path, QString* error = nullptr);

// The lower-case hex MD5 of the whole regular file, or nothing when it cannot be read (or is not
// a regular file, or `stop` was set while reading). Blocking: call it off the UI thread
// (calculateFileHash does).
std::optional<QString> md5OfFile(const QString& path, const std::atomic<bool>* stop = nullptr);

// md5OfFile on the thread pool. The future's value is empty when the file cannot be read.
QFuture<std::optional<QString>> calculateFileHash(const QString& path);

} // namespace FileUtils
