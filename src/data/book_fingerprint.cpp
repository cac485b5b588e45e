/*
 * Derives an identity for a PDF from its permanent id, page count and a hash of early text, and
 * compares two of them.
 */
#include "data/book_fingerprint.h"

#include "pdf/pdf_document.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>

BookFingerprint BookFingerprint::of(const PdfDocument& document) {
    BookFingerprint fingerprint;
    fingerprint.id = document.permanentId();
    fingerprint.pages = document.pageCount();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    bool any = false;
    for (int page = 1; page <= std::min(kTextPages, fingerprint.pages); ++page) {
        QString text;
        try {
            text = document.pageText(page)->text();
        } catch (const PdfError&) {
            // A broken page reads as empty on every version of the file alike.
        }
        text.remove(QRegularExpression(QStringLiteral("\\s+")));
        any = any || !text.isEmpty();
        digest.addData(text.toUtf8());
        // Marks the page end, so that pages "ab", "c" and pages "a", "bc" hash differently.
        digest.addData(QByteArrayView("\f"));
    }
    // Separators alone would give two textless files of equal length the same digest, and
    // matches() would take them for one book.
    if (any)
        fingerprint.text = digest.result().toHex();
    return fingerprint;
}

bool BookFingerprint::matches(const BookFingerprint& other) const {
    if (!id.isEmpty() && !other.id.isEmpty())
        return id == other.id;
    return pages == other.pages && !text.isEmpty() && text == other.text;
}
