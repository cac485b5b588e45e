#pragma once

#include "data/pdf_annotation_import.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class DocumentSession;
class MarkerViewModel;

// Brings the annotations of a PDF into the open document's archive as one edit (one undo takes
// them back; saved like any edit), and keeps the open file's annotations that the archive shows
// from being drawn a second time, also when the book is opened again. Those of the open file an
// import brought in stay out of its pages after their marks are edited or erased, as long as the
// import is not undone (ImportedAnnotationStore keeps them).
//
// UI thread only; the files are read on a worker. One import at a time.
class AnnotationImporter : public QObject {
    Q_OBJECT
public:
    // What a worker read for an import: the annotations and the pages they fall on.
    struct Read;

    // Both belong to the reader tab and outlive the importer.
    AnnotationImporter(MarkerViewModel* marker, DocumentSession* session,
                       QObject* parent = nullptr);

    bool isBusy() const { return _busy; }
    // The open PDF's own annotations.
    void importOwn();
    // Those of another PDF of the same book, placed on the open document's pages of the same
    // numbers; asks through passwordRequired() when the file is locked.
    void importFrom(const QString& path, const QString& password = {});
    // The annotations of an XFDF file, placed on the open document's pages.
    void importXfdf(const QString& path);
    // The archive's marks as an XFDF file, written whole or not at all.
    void exportXfdf(const QString& path);
    // The first pages are shown: once the archive is there too, the file's annotations it shows
    // already are left out of the pages. Only the first call has an effect.
    void documentShown();

Q_SIGNALS:
    // The import ended: how many came in, or why none did.
    void finished(const QString& message);
    void passwordRequired(const QString& path, bool wrongBefore);
    // The file's annotations left out of the pages were worked out again after the book was
    // shown or edited (the same as before, or not).
    void leftOutUpdated();

private:
    using ReadAnnotations = std::function<QList<pdfannotations::StoredAnnotation>(
        const std::shared_ptr<PdfDocument>& document)>;
    void _run(const QString& path, const QString& password, bool own);
    // Reads with `readFile` on a worker, then imports what it read; `path` and `password` are for
    // asking for the password again.
    void _start(bool own, ReadAnnotations readFile, const QString& path = {},
                const QString& password = {});
    void _apply(const Read& read, bool own);
    void _hideShown();
    // After edits: the file's annotations left out are again those the imports standing brought
    // in and those the archive shows, so an undone import gives the page its own drawing back
    // while an edited or erased mark does not.
    void _hideAgain();
    // The keys the book's record is to hold: those it held when read, less those of the imports
    // undone since, with those of the imports standing.
    QSet<QString> _kept() const;
    // Writes the record when the keys it is to hold changed.
    void _keep();

    MarkerViewModel* _marker;
    DocumentSession* _session;
    bool _busy = false;
    bool _shown = false;
    bool _hidingDone = false;
    // The open file's annotations, once read, for _hideAgain().
    std::shared_ptr<const Read> _own;
    // The book's record as read, once read; and what was last written to it.
    std::optional<QSet<QString>> _recorded;
    QSet<QString> _written;
    QTimer _edits;
};
