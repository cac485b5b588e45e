#pragma once

#include "pdf/pdf_document.h"

#include <QString>

#include <memory>

// Opens a document for reading at `firstPage`, on a worker thread: the file, the sizes of the
// pages shown first (so that the UI thread can lay them out without reading the file), and the
// interpretation of the first page, started on the thread pool while the view gets ready for the
// document. The other pages' sizes are left for PageSizeLoader. Throws PdfError like
// PdfDocument::open().
std::shared_ptr<PdfDocument> openForReading(const QString& path, const QString& password,
                                            int firstPage);
