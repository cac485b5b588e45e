#include "app/instance_lock.h"

#include "utils/preferences.h"

#include <QDir>
#include <QFileInfo>

InstanceLock::InstanceLock()
    : _lock(lockPath()) {
    // Only a lock whose program is gone is stale, however old it is.
    _lock.setStaleLockTime(0);
}

QString InstanceLock::lockPath() {
    return QFileInfo(openPreferences()->fileName())
        .absoluteDir()
        .filePath(QStringLiteral("Lekto.lock"));
}

bool InstanceLock::tryLock() {
    QDir().mkpath(QFileInfo(lockPath()).absolutePath());
    return _lock.tryLock(0) || _lock.error() != QLockFile::LockFailedError;
}
