#include "data/archive_sync.h"

#include "data/repositories/archive_repository.h"
#include "domain/models/archive_merge.h"
#include "utils/logger.h"

#include <QDir>
#include <QFileInfo>

ArchiveSync::ArchiveSync(QString path, std::shared_ptr<Archive> live, ArchiveSnapshot base,
                         QObject* parent)
    : QObject(parent)
    , _path(std::move(path))
    , _live(std::move(live))
    , _base(std::move(base)) {
    _settle.setSingleShot(true);
    _settle.setInterval(kSettleMs);
    connect(&_settle, &QTimer::timeout, this, &ArchiveSync::diskChanged);
    auto changed = [this] {
        _watch();
        _settle.start();
    };
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    _watch();
}

// The folder for renames into it, the file for writes in place. A renamed-over file is a new
// file, so both are watched again after every change; the folder may not exist before the first
// save.
void ArchiveSync::_watch() {
    const QString folder = QFileInfo(_path).absolutePath();
    for (const QString& path : {folder, _path})
        if (QFileInfo::exists(path) && !_watcher.files().contains(path) &&
            !_watcher.directories().contains(path))
            _watcher.addPath(path);
}

ArchiveSync::Outcome ArchiveSync::reconcileIfTouched() {
    _watch();
    return _base.statUnchanged(_path) ? Outcome::unchanged : reconcile();
}

ArchiveSync::Outcome ArchiveSync::reconcile() {
    ArchiveSnapshot disk = ArchiveSnapshot::read(_path);
    if (!disk.exists || disk.sameContentAs(_base)) {
        if (disk.exists)
            _base = std::move(disk); // the same bytes, a newer time
        return Outcome::unchanged;
    }
    if (disk.unreadable)
        return Outcome::unreadable;
    QString why;
    const std::optional<Archive> theirs =
        disk.text.isEmpty() ? Archive::create() : ArchiveRepository::decode(disk.text, &why);
    if (!theirs) {
        logger().warning(QStringLiteral("The archive changed on disk into something unreadable"),
                         why);
        return Outcome::unreadable;
    }
    // The base was readable when it was taken; anything else would have been set aside.
    std::optional<Archive> base =
        _base.text.isEmpty() ? std::nullopt : ArchiveRepository::decode(_base.text);
    mergeInto(base ? *base : Archive::create(), *_live, *theirs);
    _base = std::move(disk);
    logger().info(QStringLiteral("Merged annotations written elsewhere: ") + _path);
    return Outcome::merged;
}

void ArchiveSync::saved(const QByteArray& text) {
    ArchiveSnapshot written = ArchiveSnapshot::read(_path);
    // Were the file replaced between the write and this look, the next check must see it.
    if (written.text != text) {
        written.text = text;
        written.size = text.size();
        written.digest.clear();
    }
    _base = std::move(written);
    _watch();
}
