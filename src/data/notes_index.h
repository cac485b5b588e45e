#pragma once

#include "data/book_fingerprint.h"

#include <QString>

#include <optional>

// "index.json" in the notes folder: for each archive (by the content digest it is filed under)
// the fingerprint of the PDF it belongs to, so that a changed file, which gets a new digest, can
// find its earlier notes. Written with CarefulFile; an index that cannot be read is started
// again (it names archives, it holds none). Blocking (files): on a worker. Calls in one process
// take turns; two processes sharing the folder may each drop the other's newest entry, which
// the next opening of that book writes again.
class NotesIndex {
public:
    // The index beside the archives of the notes folder `folder`.
    explicit NotesIndex(QString folder);

    QString path() const;

    // Notes the book's fingerprint under its digest, and returns the digest of the newest other
    // archive whose book matches when the book has no archive of its own and that one does.
    std::optional<QString> recordAndFindOlder(const QString& md5,
                                              const BookFingerprint& fingerprint) const;

private:
    QString _folder;
};
