#include "app/instance_lock.h"

#include "utils/logger.h"
#include "utils/native_path.h"
#include "utils/preferences.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

QString InstanceLock::lockPath() {
    return QFileInfo(openPreferences()->fileName())
        .absoluteDir()
        .filePath(QStringLiteral("Lekto.lock"));
}

QString InstanceLock::folderKey() {
    const QByteArray folder =
        QCryptographicHash::hash(NativePath::toBytes(QFileInfo(lockPath()).absolutePath()),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    return QStringLiteral("%1-%2").arg(getuid()).arg(QString::fromLatin1(folder));
}

QString InstanceLock::runtimeLockPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    return QDir(runtime).filePath(QStringLiteral("lekto-%1.lock").arg(folderKey()));
}

InstanceLock::Outcome InstanceLock::take() {
    // Both are tried whatever the first gives: a program that could lock only in the runtime
    // folder must still be seen by a start whose configuration folder has room again.
    bool any = false;
    for (const QString& path : {lockPath(), runtimeLockPath()}) {
        if (path.isEmpty())
            continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto lock = std::make_unique<QLockFile>(path);
        // Only a lock whose program is gone is stale, however old it is.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            _locks.push_back(std::move(lock));
            any = true;
        } else if (lock->error() == QLockFile::LockFailedError) {
            _locks.clear();
            return Outcome::heldElsewhere;
        } else {
            logger().warning(QStringLiteral("Cannot make the lock file ") + path);
        }
    }
    return any ? Outcome::taken : Outcome::unavailable;
}
