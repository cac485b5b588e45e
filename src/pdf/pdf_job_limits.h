#pragma once

#include <QtGlobal>

#include <chrono>

// The limits every piece of engine work (opening a file, rendering a page, reading its text,
// a cover) runs under. Work past either limit is stopped and fails with PdfError(overLimit).
struct PdfJobLimits {
    std::chrono::milliseconds time{30000};
    qint64 bytes = qint64(2) << 30; // what one job may hold at once, through MuPDF's allocator
};

// Process-wide; applies to work that starts afterwards. Any thread.
PdfJobLimits pdfJobLimits();
void setPdfJobLimits(const PdfJobLimits& limits);

// What MuPDF holds right now through its allocator, in all documents and threads: its store of
// decoded fonts and images, display lists, parsed objects, glyphs. Any thread; for benchmarks.
qint64 pdfEngineHeapBytes();
