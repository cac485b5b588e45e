#pragma once

#include "domain/models/archive.h"

#include <QString>

#include <memory>

class PdfDocument;

// The notes of an earlier version of an opened PDF: after another program changed the file (a
// form filled in, annotations saved into it, the user's export written over it) its content
// digest is new and its own archive empty, while the old archive sits in the notes folder under
// the old digest. find() notes the book in the notes index and, when the book has no archive of
// its own, reads the archive of the newest earlier version that the index matches. Its markers
// that find no text at their place on this version are flagged `displaced`. Null when there is
// nothing to offer. Blocking (the index, the archive, the pages' text): on a worker.
namespace OlderNotes {

std::shared_ptr<Archive> find(const PdfDocument& document, const QString& md5);

} // namespace OlderNotes
