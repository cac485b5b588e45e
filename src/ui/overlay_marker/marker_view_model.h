#pragma once

#include "data/document_annotations.h"
#include "data/repositories/archive_repository.h"
#include "domain/models/action.h"
#include "domain/models/annotation.h"
#include "pdf/pdf_document.h"

#include <QObject>

#include <memory>

// The annotation state of one open document: its archive, the one edit history of strokes and
// markers, the markup settings and the current text selection. Lives as long as its reader tab.
//
// The archive and the history belong to the document's archive file, not to the tab: every tab
// that shows a file with the same content shares them (DocumentAnnotations), so each sees the
// other's edits and their saves never overwrite each other. The markup settings and the selection
// are the tab's own.
//
// Every change to the archive is saved to the book's archive file (see ArchiveSaver): a second
// after the last change, and at once by flush(), which the tab calls when it closes (dispose()
// does too). Save problems reach the UI through messageForUser().
//
// UI thread only; the archive file is read on a worker thread.
class MarkerViewModel : public QObject {
    Q_OBJECT
public:
    explicit MarkerViewModel(ArchiveRepository archiveRepository = {}, QObject* parent = nullptr);
    ~MarkerViewModel() override;

    const ArchiveRepository& archiveRepository() const { return _archiveRepository; }
    // The content digest of the book whose archive this is; empty before loadArchive().
    const QString& md5() const { return _md5; }
    // Null until loadArchive() has completed, and for good when it failed.
    Archive* archive() const { return _document->archive(); }
    Action& history() { return _document->history(); }
    Underline& underline() { return _underline; }
    Strikethrough& strikethrough() { return _strikethrough; }
    TextHighlighter& highlighter() { return _highlighter; }

    const QList<PageTextRanges>& selectedRanges() const { return _selectedRanges; }
    // Replaced by the PDF view at each change of the text selection.
    void setSelectedRanges(QList<PageTextRanges> ranges) { _selectedRanges = std::move(ranges); }

    // Turns the selection into one marker of the kind per page, all in one history entry (one
    // undo takes them all back), and notifies once. A marker gets its rectangles here, one per
    // line of the selection, in page space: its `points` are one (left, top), (right, bottom)
    // pair per line, so that it is drawn and saved even on a page that is never shown. A page
    // whose selection covers no character box, or whose selected characters carry a marker of
    // this kind already (of any colour or style), gets no marker; with none made, nothing is
    // recorded or notified. The selection stays.
    void applyMark(MarkerType kind);
    void addMarker(const MarkerPtr& marker);
    // Marks brought in from elsewhere (an import): all in one history entry, saved and notified
    // once; nothing happens without any or before the archive is loaded. `importedKeys` goes
    // with the entry (DrawAction::importedKeys).
    void addMarks(const QList<MarkerPtr>& markers, const QList<StrokePtr>& strokes,
                  const QStringList& importedKeys = {});
    // Takes the marker by value: callers often pass an element of the very list it leaves.
    void removeMarker(int pageNumber, MarkerPtr marker);
    // The page's markers in drawing order; null when it has none (or the archive is not loaded).
    const QList<MarkerPtr>* markers(int pageNumber) const;

    // Settings for new markers; existing markers keep what they were made with.
    void setUnderlineStyle(UnderlineStyle style);
    double getMarkupWidth(MarkerType kind) const;
    QRgb markupColor(MarkerType kind) const;
    void setMarkupColor(MarkerType kind, QRgb color);
    // Does not notify: the menu that calls it redraws itself. Highlights have no width.
    void setMarkupWidth(MarkerType kind, double width);

    // Reads the book's archive off the UI thread (or joins the tabs that already show it); sets
    // archive() and emits changed(), or emits loadFailed() when the file system failed. Only the
    // first call has an effect.
    void loadArchive(const BookPtr& book);

    // Edits made before the archive is loaded are ignored.
    void addStroke(const StrokePtr& stroke, int pageNumber);
    // Takes the stroke by value: callers often pass an element of the very list it leaves.
    void removeStroke(int pageNumber, StrokePtr stroke);
    bool canUndo() const { return !_document->history().undoStack.isEmpty(); }
    bool canRedo() const { return !_document->history().redoStack.isEmpty(); }
    void undo();
    void redo();
    // The lasso changed stroke points in place (a move, scale or rotation ended): one history
    // entry for all of them, then saved. Reshapes that left the points as they were are dropped;
    // with none left, nothing is recorded.
    void reshapeStrokes(int pageNumber, QList<StrokeReshape> reshapes);

    // Looks on a worker for the notes of an earlier version of the opened file (changed by
    // another program, so filed under another digest; see OlderNotes) and emits
    // olderNotesFound() once they and this document's archive are there.
    void lookForOlderNotes(std::shared_ptr<PdfDocument> document, const QString& md5);
    // The user took the notes found: added to this document's (the old archive stays as it is)
    // and saved.
    void acceptOlderNotes();

    // Saves unsaved changes now. Returns false when that save failed.
    bool flush();
    // The tab is closing: saves, then releases the listeners.
    void dispose();

Q_SIGNALS:
    void changed();
    void loadFailed(const QString& error);
    void olderNotesFound();
    // A short message for the user (a failed save, an unreadable file set aside).
    void messageForUser(const QString& message);

private:
    const Annotation& _settings(MarkerType kind) const;
    Annotation& _settings(MarkerType kind) {
        return const_cast<Annotation&>(std::as_const(*this)._settings(kind));
    }
    // Ends every change to the archive: saves later and notifies every tab of the document.
    void _archiveChanged() { _document->edited(); }
    // Once the archive has loaded.
    void _offerOlderNotes();

    ArchiveRepository _archiveRepository;
    // Before loadArchive(), a state of this model's own that holds nothing.
    std::shared_ptr<DocumentAnnotations> _document = std::make_shared<DocumentAnnotations>();
    bool _loadRequested = false;
    QString _md5;
    Underline _underline;
    Strikethrough _strikethrough;
    TextHighlighter _highlighter;
    QList<PageTextRanges> _selectedRanges;
    std::shared_ptr<Archive> _olderNotes;
};
