/*
 * Finds sync-conflict siblings of an archive file, merges their items into the archive in memory,
 * saves it and then moves the copies aside. find() lists candidates by name only; absorb() decodes
 * each one and carries those that merged through the save and the move. The passed archive is
 * modified even when the save fails, so its owner must still get it saved.
 */
#include "data/conflict_copies.h"

#include "data/archive_snapshot.h"
#include "data/repositories/archive_repository.h"
#include "domain/models/archive_merge.h"
#include "utils/careful_file.h"
#include "utils/logger.h"

#include <QDir>
#include <QFileInfo>

namespace ConflictCopies {

namespace {

// "<name>.sync-conflict-…", "<name> (conflicted copy …)", "<name>.conflict…".
bool isCopyOf(const QString& fileName, const QString& stem) {
    if (!fileName.startsWith(stem) || !fileName.endsWith(QLatin1String(".json")))
        return false;
    // For stem "abc", "abc.sync-conflict-1.json" leaves ".sync-conflict-1.json" and passes; the
    // archive itself leaves ".json", exactly 5 characters, and is refused.
    const QString rest = fileName.mid(stem.size());
    return rest.size() > 5 && (rest[0] == '.' || rest[0] == ' ' || rest[0] == '_') &&
           rest.contains(QLatin1String("conflict"), Qt::CaseInsensitive);
}

// A place in merged/ that holds nothing yet: a second copy of the same name is kept too.
QString placeInMerged(const QDir& merged, const QString& fileName) {
    // Tries "abc.json", then "abc.json.2", "abc.json.3" and so on until a name is free.
    QString target = merged.filePath(fileName);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = merged.filePath(fileName + '.' + QString::number(n));
    return target;
}

} // namespace

QStringList find(const QString& archivePath) {
    const QFileInfo archive(archivePath);
    const QString stem = archive.completeBaseName();
    QStringList copies;
    // The pattern is a coarse filter that also lets the archive itself through; isCopyOf()
    // decides.
    const QFileInfoList entries = archive.dir().entryInfoList(
        {stem + QLatin1String("*.json")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (isCopyOf(entry.fileName(), stem))
            copies << entry.absoluteFilePath();
    return copies;
}

Outcome absorb(const QString& archivePath, Archive& archive) {
    Outcome outcome;
    QStringList taken;
    for (const QString& copy : find(archivePath)) {
        const ArchiveSnapshot snapshot = ArchiveSnapshot::read(copy);
        QString why;
        const std::optional<Archive> theirs =
            snapshot.unreadable ? std::nullopt : ArchiveRepository::decode(snapshot.text, &why);
        if (!theirs) {
            logger().warning(QStringLiteral("A conflict copy could not be read: ") + copy, why);
            outcome.unreadable << copy;
            continue;
        }
        // With an empty base, an item absent from one side cannot look like a deletion.
        mergeInto(Archive::create(), archive, *theirs);
        taken << copy;
    }
    if (taken.isEmpty())
        return outcome;
    outcome.changed = true;
    // Until this write succeeds the copies may be the only files with these items, so a failure
    // returns before any is moved.
    if (const auto failed = CarefulFile::write(archivePath, archive.toText())) {
        outcome.failed = *failed;
        return outcome;
    }
    const QDir merged(QFileInfo(archivePath).dir().filePath(QStringLiteral("merged")));
    for (const QString& copy : std::as_const(taken)) {
        const QString target = placeInMerged(merged, QFileInfo(copy).fileName());
        const auto failed = CarefulFile::makeFolderFor(target);
        if (failed || !QFile::rename(copy, target)) {
            // Merged already; left in place it is merged again next time, which adds nothing.
            logger().warning(QStringLiteral("A merged conflict copy could not be moved: ") + copy,
                             failed.value_or(QString()));
            continue;
        }
        outcome.merged << target;
    }
    return outcome;
}

} // namespace ConflictCopies
