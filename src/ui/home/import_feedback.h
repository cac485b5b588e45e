#pragma once

#include "ui/home/vm/book_importer.h"

class QWidget;

// Tells the user how an import ended: the already-exists alert, or a short message when the file
// could not be read. A successful import needs no word: the book appears on the shelf.
void showImportOutcome(QWidget* anchor, BookImporter::Outcome outcome, const QString& name,
                       const QString& path);
