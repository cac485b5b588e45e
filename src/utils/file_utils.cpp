/*
 * Opens regular files for reading and computes their MD5 in chunks, on the calling thread or on
 * the work pool. `calculateFileHash` queues `md5OfFile`, which opens through `openRegularFile`; a
 * failed open or read ends as an empty result, without the reason.
 */
#include "utils/file_utils.h"

#include "utils/native_path.h"
#include "utils/work_pool.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QtConcurrent>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileUtils {

bool openRegularFile(QFile& file, const QString& path, QString* error) {
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer. The type
    // is checked on what was opened, so a file swapped in between cannot slip through.
    const int fd = ::open(NativePath::toBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error)
            *error = QCoreApplication::translate("FileUtils", "不是普通文件");
        return false;
    }
    // On success `file` owns the descriptor and closes it; until then each failing path must close
    // it itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QString> md5OfFile(const QString& path, const std::atomic<bool>* stop) {
    QFile file;
    if (!openRegularFile(file, path))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        // Checked before each read of up to 1 MiB, so a stop waits for the current chunk at most.
        // The caller gets the same empty result as for a read error.
        if (stop && *stop)
            return std::nullopt;
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            return std::nullopt;
        // Zero means end of file, so an empty file still gets a digest.
        if (n == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), n));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QFuture<std::optional<QString>> calculateFileHash(const QString& path) {
    // The path is captured by value because the task may outlive the caller's string.
    return QtConcurrent::run(workPool(), [path] { return md5OfFile(path); });
}

} // namespace FileUtils
