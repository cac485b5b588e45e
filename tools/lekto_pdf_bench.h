#pragma once

#include "pdf/pdf_render_service.h"

#include <QList>
#include <QStringList>

// `lekto-pdf bench`: times the engine on the given files against mutool and pdftotext.
int runPdfBench(const QStringList& args);

// Queues the requests and runs an event loop until every result has arrived; failed pages are
// reported on stderr. Returns how many failed.
int renderAndWait(PdfRenderService& service, const QList<PdfRenderRequest>& requests);

// Whole pages first..last at one zoom, visible priority.
QList<PdfRenderRequest> wholePages(int first, int last, double zoom);
