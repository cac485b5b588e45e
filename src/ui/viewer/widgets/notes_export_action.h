#pragma once

#include <QAction>

#include <functional>

class DocumentSession;
class MarkerViewModel;

// "导出笔记…": asks where (the PDF's folder, "<name>_笔记.md" offered) and
// writes the book's marked texts and text notes there as Markdown, off the UI thread; says in the
// window how it went. Does nothing until both the document and its archive are there.
class NotesExportAction : public QAction {
    Q_OBJECT
public:
    // Given the suggested path, the chosen one; empty when cancelled.
    using SavePicker = std::function<QString(QWidget*, const QString&)>;

    // The file dialog opens over `owner`, which outlives the action.
    NotesExportAction(DocumentSession* session, MarkerViewModel* marker, QWidget* owner);

    // The file dialog (tests replace it).
    void setSavePicker(SavePicker pick) { _pick = std::move(pick); }

Q_SIGNALS:
    // Once the file is written or failed: the reason, or empty on success.
    void exported(const QString& path, const QString& failure);

private:
    void _export();

    QWidget* _owner;
    DocumentSession* _session;
    MarkerViewModel* _marker;
    SavePicker _pick;
    bool _running = false;
};
