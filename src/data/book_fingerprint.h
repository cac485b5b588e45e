#pragma once

#include <QByteArray>

class PdfDocument;

// What names a PDF across changes to its bytes, which give it a new content digest and so a new
// archive file: the first string of its trailer's /ID (kept by incremental updates: a form filled
// in, annotations saved into it), and for a file without /ID its page count and a digest of its
// first pages' text, spaces left out.
struct BookFingerprint {
    static constexpr int kTextPages = 3;

    QByteArray id; // hexadecimal; empty when the file has no /ID
    int pages = 0;
    QByteArray text; // hexadecimal; empty when those pages hold no text (a scan)

    // Blocking: reads the first pages' text. On a worker.
    static BookFingerprint of(const PdfDocument& document);

    // By /ID when both have one, else by page count and text.
    bool matches(const BookFingerprint& other) const;
};
