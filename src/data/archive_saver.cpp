#include "data/archive_saver.h"

#include "data/repositories/archive_repository.h"
#include "utils/logger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

ArchiveSaver::ArchiveSaver(QString path, std::shared_ptr<const Archive> archive, QObject* parent)
    : QObject(parent)
    , _path(std::move(path))
    , _archive(std::move(archive)) {
    _timer.setSingleShot(true);
    _timer.setInterval(kDelayMs);
    connect(&_timer, &QTimer::timeout, this, &ArchiveSaver::flush);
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
    if (!_dirty)
        return true;
    return _save();
}

bool ArchiveSaver::_save() {
    const QFileInfo info(_path);
    if (!QDir().mkpath(info.absolutePath())) {
        _fail(tr("批注保存失败: %1").arg(_path), QStringLiteral("cannot make the folder"));
        return false;
    }
    if (!_checkedExisting) {
        if (!_setAsideUnreadable())
            return false;
        _checkedExisting = true;
    }
    QSaveFile file(_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(_archive->toText()) < 0 || !file.commit()) {
        _fail(tr("批注保存失败: %1").arg(_path), file.errorString());
        return false;
    }
    _dirty = false;
    _failureShown = false;
    emit saved(_path);
    return true;
}

// Keeps a file that exists but could not be read out of the way of the first save.
bool ArchiveSaver::_setAsideUnreadable() {
    QFile existing(_path);
    if (!existing.exists())
        return true;
    if (!existing.open(QIODevice::ReadOnly)) {
        _fail(tr("批注保存失败: %1").arg(_path), existing.errorString());
        return false;
    }
    const QByteArray text = existing.readAll();
    existing.close();
    QString reason;
    if (text.isEmpty() || ArchiveRepository::decode(text, &reason))
        return true;
    const QString stamped = _path + QStringLiteral(".unreadable-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString aside = stamped;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = stamped + '-' + QString::number(n);
    if (!QFile::rename(_path, aside)) {
        _fail(tr("批注保存失败: %1").arg(_path),
              QStringLiteral("cannot move the unreadable file aside"));
        return false;
    }
    logger().warning(QStringLiteral("The archive file could not be read; it was kept as ") + aside,
                     reason);
    emit messageForUser(tr("原批注文件无法读取（%1），已另存为: %2").arg(reason, aside));
    return true;
}

void ArchiveSaver::_fail(const QString& message, const QString& detail) {
    logger().error(message, detail);
    if (_failureShown)
        return;
    _failureShown = true;
    emit messageForUser(message);
}
