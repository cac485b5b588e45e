#include "data/archive_saver.h"

#include "data/repositories/archive_repository.h"
#include "utils/logger.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

ArchiveSaver::ArchiveSaver(QString path, std::shared_ptr<const Archive> archive, QObject* parent)
    : QObject(parent)
    , _path(std::move(path))
    , _archive(std::move(archive)) {
    _timer.setSingleShot(true);
    _timer.setInterval(kDelayMs);
    connect(&_timer, &QTimer::timeout, this, &ArchiveSaver::flush);
    _retry.setSingleShot(true);
    connect(&_retry, &QTimer::timeout, this, &ArchiveSaver::flush);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &ArchiveSaver::flush);
}

ArchiveSaver::~ArchiveSaver() {
    // A last chance for work whose owner did not flush; normally there is nothing left.
    flush();
}

void ArchiveSaver::scheduleSave() {
    _dirty = true;
    _timer.start();
}

bool ArchiveSaver::flush() {
    _timer.stop();
    _retry.stop();
    if (!_dirty)
        return true;
    if (_save()) {
        _dirty = false;
        _failureShown = false;
        _retryDelayMs = kFirstRetryMs;
        Q_EMIT saved(_path);
        return true;
    }
    // The edits stay in memory; space may come back without another edit to save them.
    _retry.start(_retryDelayMs);
    _retryDelayMs = std::min(_retryDelayMs * 2, kLastRetryMs);
    return false;
}

bool ArchiveSaver::_save() {
    if (_sync) {
        const ArchiveSync::Outcome outcome = _sync->reconcile();
        if (outcome == ArchiveSync::Outcome::merged)
            Q_EMIT merged();
        else if (outcome == ArchiveSync::Outcome::unreadable)
            _checkedExisting = false; // what replaced the file is kept aside, not written over
    }
    if (!_checkedExisting) {
        if (!_setAsideUnreadable())
            return false;
        _checkedExisting = true;
    }
    const QByteArray text = _archive->toText();
    if (const auto failed = ArchiveRepository::saveArchive(_path, text)) {
        _fail(*failed);
        return false;
    }
    if (_sync)
        _sync->saved(text);
    return true;
}

// Keeps a file that exists but could not be read out of the way of the first save.
bool ArchiveSaver::_setAsideUnreadable() {
    const ArchiveRepository::SetAside aside = ArchiveRepository::setAsideUnreadable(_path);
    if (aside.failure) {
        _fail(*aside.failure);
        return false;
    }
    if (aside.path.isEmpty())
        return true;
    logger().warning(QStringLiteral("The archive file could not be read; it was kept as ") +
                         aside.path,
                     aside.reason);
    Q_EMIT messageForUser(
        tr("原批注文件无法读取（%1），已另存为: %2").arg(aside.reason, aside.path));
    return true;
}

void ArchiveSaver::_fail(const QString& reason) {
    logger().error(QStringLiteral("The annotation archive could not be saved: ") + _path, reason);
    // Once for a streak of failures: the saver keeps trying, and each try would say it again.
    if (std::exchange(_failureShown, true))
        return;
    Q_EMIT messageForUser(tr("批注保存失败：%1").arg(reason));
}
