#pragma once

#include "ocr/ocr_page.h"
#include "pdf/tools/pdf_tools.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class OcrEngine;
class PdfDocument;

// Recognition of PDF pages rendered by our engine, and the searchable copy of a scanned PDF.
namespace ocr {

// The languages a form offers first, when installed.
inline const QString kDefaultLanguages = QStringLiteral("chi_sim+eng");
// Those of kDefaultLanguages that are installed, joined by '+'; empty when none is.
QString installedDefaultLanguages();

struct RecognitionOptions {
    QString languages = kDefaultLanguages;
    double dpi = 300;
    // Pages recognised at once; 0: one per core, fewer where the pages are so large that the
    // workers' memory would pass about 370 MB (three at once for 300 dpi Letter pages).
    int workers = 0;
};

// One page rendered in grey at `dpi` (less for a page so large that its image would pass about
// 40 million pixels) and recognised by `engine`; an empty page once `cancel` is set. Blocks;
// throws PdfError when the page cannot be rendered.
OcrPage recognisePage(PdfDocument& doc, int pageNumber, OcrEngine& engine, double dpi,
                      const std::atomic_bool& cancel);

// Recognises `pages` (1-based) of `doc`, several at once on the work pool, one Tesseract engine
// per worker, each page rendered when a worker takes it, so memory holds a few page images
// whatever the count. `onPage` gets every page's result in the order of `pages`, on the calling
// thread, as soon as it and those before it are done; `progress` reports after each. Blocks until
// all are done; throws PdfError (a language that is not installed, a page that cannot be
// rendered) or PdfToolCancelled, after the workers have stopped.
void recognisePages(const std::shared_ptr<PdfDocument>& doc, const QList<int>& pages,
                    const RecognitionOptions& options, const std::function<void(OcrPage&&)>& onPage,
                    const pdftools::Progress& progress = {});

struct SearchableOptions {
    RecognitionOptions recognition;
    QString pages;     // a PageSelection; empty: every page
    bool redo = false; // recognise pages that already have text too
    QString password;  // for an encrypted input
};

// The input with an invisible text layer over every chosen page that draws no text (every chosen
// page with `redo`, replacing the layer an earlier run gave it and leaving out the words read
// over text the page shows, so no text is there twice), the rest of the file unchanged.
// Written through the PDF tools' careful output path: a failure or cancel leaves no file. Returns
// the number of pages that got a layer. Blocks; call it from a worker.
int makeSearchable(const QString& input, const SearchableOptions& options,
                   const pdftools::Output& output, const pdftools::Progress& progress = {});

} // namespace ocr
