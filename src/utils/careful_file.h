#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one way the program replaces a file it keeps (the shelf, archives, covers, tool outputs):
// a reader finds either the whole old file or the whole new one, and a failure leaves the old
// one byte for byte as it was. QSaveFile is not enough: on a full disk Qt 6.4 reports success
// and renames a cut file over the old one. The new content goes to a file beside the target,
// every write checked, flushed to disk, read back and compared; only then is it renamed over the
// target, and the folder flushed so that the rename lasts.
//
// Each call returns nothing on success, or the reason the target was left as it was, fit to show
// the user: "磁盘已满" for a full disk or quota, otherwise the system's message.
// Blocking (it waits for the disk): off the UI thread for anything large. Any thread.
namespace CarefulFile {

// Replaces `path` (or makes it) with `bytes`. A new file gets the usual permissions; a replaced
// one keeps its own. Where `path` is a symbolic link, the file it points to is replaced.
std::optional<QString> write(const QString& path, const QByteArray& bytes);

// Moves a finished file that others wrote (a PDF writer, QSettings) into place: `staged`, in the
// folder of `path`, is flushed to disk and renamed to `path`. With `replace` false an existing
// `path` is never replaced and the call fails. `staged` is left where it was on failure.
std::optional<QString> install(const QString& staged, const QString& path, bool replace = true);

// Makes the folder that will hold `path`, with its parents.
std::optional<QString> makeFolderFor(const QString& path);

// The text for a system error number (errno).
QString reason(int error);

} // namespace CarefulFile
