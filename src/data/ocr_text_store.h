#pragma once

#include "ocr/ocr_page.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// What recognition found in a scanned book, kept beside its notes so that each page is read
// once: the pages recognised so far (a page without words is a blank page, read all the same)
// and whether the reader's offer to recognise was turned down.
struct OcrTextRecord {
    QString languages; // as Tesseract names them ("chi_sim+eng")
    bool offerDismissed = false;
    // The reader was asked to recognise the book: it goes on with the pages still missing.
    bool requested = false;
    QMap<int, OcrPage> pages; // by page number
};

// The file of a book's recognised text: <notes folder>/ocr/<md5>.json, versioned JSON with every
// word's characters and boxes in page units. Stateless; any thread; blocking (call it from a
// worker).
class OcrTextStore {
public:
    // Anything bigger is not read (a 1 000-page scan of dense text is some tens of MB).
    static constexpr qint64 kMaxBytes = qint64(256) << 20;

    // Throws ArchiveStoreError for a digest that is not one (see ArchiveRepository::archivePath).
    static QString path(const QString& md5);

    // The book's record, or nothing when there is none or the file is not one of this book's
    // with pages of a document of `pageCount` pages (damaged, foreign, from another version).
    static std::optional<OcrTextRecord> load(const QString& md5, int pageCount);
    // Writes the record through CarefulFile, making the folder first. Returns nothing on
    // success, or why the file was left as it was.
    static std::optional<QString> save(const QString& md5, const OcrTextRecord& record);

    static QByteArray encode(const QString& md5, const OcrTextRecord& record);
    static std::optional<OcrTextRecord> decode(const QByteArray& bytes, const QString& md5,
                                               int pageCount);
};
