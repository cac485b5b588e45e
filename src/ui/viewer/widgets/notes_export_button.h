#pragma once

#include "ui/viewer/widgets/top_bar_button.h"

#include <functional>

class DocumentSession;
class MarkerViewModel;

// "导出笔记" in the reader's top bar: asks where (the PDF's folder, "<name>_笔记.md" offered) and
// writes the book's marked texts and text notes there as Markdown, off the UI thread; says in the
// window how it went. Does nothing until both the document and its archive are there.
class NotesExportButton : public TopBarButton {
    Q_OBJECT
public:
    // Given the suggested path, the chosen one; empty when cancelled.
    using SavePicker = std::function<QString(QWidget*, const QString&)>;

    NotesExportButton(DocumentSession* session, MarkerViewModel* marker, QWidget* parent = nullptr);

    // The file dialog (tests replace it).
    void setSavePicker(SavePicker pick) { _pick = std::move(pick); }

Q_SIGNALS:
    // Once the file is written or failed: the reason, or empty on success.
    void exported(const QString& path, const QString& failure);

private:
    void _export();

    DocumentSession* _session;
    MarkerViewModel* _marker;
    SavePicker _pick;
    bool _running = false;
};
