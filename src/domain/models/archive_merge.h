#pragma once

#include "domain/models/archive.h"

// Three-way merge of two archives that grew apart from one base (two machines sharing a notes
// folder, a sync tool's conflict copy). Items are single strokes and markers, compared by value
// (what the file keeps of them). Per value: an item added on either side is kept (once when both
// added it), one removed on one side and left alone on the other is removed; a changed item is
// the old value removed and the new one added, so a change always survives.
//
// The result holds `ours`' own item objects wherever it keeps them (so the history and the views
// that hold them stay valid) and `theirs`' objects for what only they added, placed after ours on
// each page in their order. Pure; any thread.
Archive mergeArchives(const Archive& base, const Archive& ours, const Archive& theirs);

// The same merge made in place: `ours` takes the merged items and date.
void mergeInto(const Archive& base, Archive& ours, const Archive& theirs);
