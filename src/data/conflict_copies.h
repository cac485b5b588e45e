#pragma once

#include "domain/models/archive.h"

#include <QString>
#include <QStringList>

// The copies sync tools leave when two machines changed one archive file at once:
// "<md5>.sync-conflict-20260101-120000-ABC1234.json" (Syncthing), "<md5> (conflicted copy).json"
// (Dropbox), "<md5> (conflict 2026-01-01).json" (Nextcloud) and the like: any name that starts
// with the archive's own name, speaks of a conflict and ends in ".json".
//
// absorb() adds each readable copy's items to the archive (a merge over an empty base: nothing of
// either side goes), writes the archive, and only then moves the copies into "merged/" beside
// them, so nothing is merged twice and nothing is deleted. A copy that cannot be read stays where
// it is, untouched, and is named in the outcome. Blocking (files); any thread.
namespace ConflictCopies {

struct Outcome {
    bool changed = false;   // the archive took items from a copy (and was saved, unless failed)
    QStringList merged;     // copies now in merged/
    QStringList unreadable; // copies left where they were
    QString failed;         // why the merged archive could not be saved; copies left too
};

QStringList find(const QString& archivePath);
Outcome absorb(const QString& archivePath, Archive& archive);

} // namespace ConflictCopies
