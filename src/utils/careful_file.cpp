#include "utils/careful_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CarefulFile {

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Closes the descriptor when the scope ends, whichever way it ends.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return _fd; }
    // close() reports what a network file system could not store: it is part of writing.
    int release() { return ::close(std::exchange(_fd, -1)); }

private:
    int _fd;
};

// Every byte, or the error number that stopped it (a short write is followed by the error).
int writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        at += written;
        left -= written;
    }
    return 0;
}

// Whether the file at `path` holds exactly `bytes`; the error number when it cannot be read, EIO
// when it differs (what the disk kept is not what was written).
int compareWith(const QByteArray& path, const QByteArray& bytes) {
    const Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return errno;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    qsizetype at = 0;
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk.data(), size_t(chunk.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return at == bytes.size() ? 0 : EIO;
        if (at + got > bytes.size() ||
            std::memcmp(chunk.constData(), bytes.constData() + at, size_t(got)) != 0)
            return EIO;
        at += got;
    }
}

int syncPath(const QByteArray& path) {
    const Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return errno;
    return ::fsync(file.get()) == 0 ? 0 : errno;
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// A new, empty file beside `path` that no one else uses.
int createStaged(const QString& path, QByteArray* staged) {
    const QFileInfo target(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
        *staged = encoded(target.absoluteDir().filePath('.' + target.fileName() + '.' + random +
                                                        QStringLiteral(".part")));
        const int fd = ::open(staged->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd >= 0 ? fd : -errno;
    }
    return -EEXIST;
}

} // namespace

QString reason(int error) {
    if (error == ENOSPC || error == EDQUOT)
        return QCoreApplication::translate("CarefulFile", "磁盘已满");
    return QString::fromLocal8Bit(std::strerror(error));
}

std::optional<QString> makeFolderFor(const QString& path) {
    const QString folder = folderOf(path);
    if (QDir().mkpath(folder))
        return std::nullopt;
    return QCoreApplication::translate("CarefulFile", "无法创建文件夹 %1").arg(folder);
}

std::optional<QString> write(const QString& linkOrPath, const QByteArray& bytes) {
    // A link stays a link: what it points to is replaced, as QSaveFile did.
    const QFileInfo named(linkOrPath);
    const QString path = named.isSymLink() ? named.symLinkTarget() : linkOrPath;
    if (auto failed = makeFolderFor(path))
        return failed;
    QByteArray staged;
    const int fd = createStaged(path, &staged);
    if (fd < 0)
        return reason(-fd);
    Descriptor file(fd);
    const auto fail = [&staged](int error) -> std::optional<QString> {
        ::unlink(staged.constData());
        return reason(error);
    };
    struct stat old {};
    if (::stat(encoded(path).constData(), &old) == 0 && ::fchmod(file.get(), old.st_mode & 07777))
        return fail(errno);
    if (const int error = writeAll(file.get(), bytes))
        return fail(error);
    if (::fsync(file.get()) != 0)
        return fail(errno);
    if (file.release() != 0)
        return fail(errno);
    if (const int error = compareWith(staged, bytes))
        return fail(error);
    const QString stagedPath = QFile::decodeName(staged);
    if (auto failed = install(stagedPath, path)) {
        ::unlink(staged.constData());
        return failed;
    }
    return std::nullopt;
}

std::optional<QString> install(const QString& staged, const QString& path, bool replace) {
    const QByteArray from = encoded(staged);
    const QByteArray to = encoded(path);
    // The content must be on disk before the name points at it, or a crash right after the
    // rename could leave an empty file under the target's name.
    if (const int error = syncPath(from))
        return reason(error);
    if (replace) {
        if (::rename(from.constData(), to.constData()) != 0)
            return reason(errno);
    } else {
        // link() refuses an existing name, so a file that appeared meanwhile is not replaced.
        if (::link(from.constData(), to.constData()) != 0)
            return reason(errno);
        ::unlink(from.constData());
    }
    // Makes the rename itself last. The new file is in place whatever this says, so a failure
    // here is no reason to write it again.
    syncPath(encoded(folderOf(path)));
    return std::nullopt;
}

} // namespace CarefulFile
