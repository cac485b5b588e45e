#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One entry of the merge list: a PDF file as it was when it was added.
struct PDFFile {
    QString name; // the file name shown
    double sizeMb = 0;
    int pageCount = 0;
    QString path;

    bool operator==(const PDFFile&) const = default;
};

// The merge form's file list and the summary computed from it. Notifies through changed() after
// every change. UI thread only.
class PDFMergeViewModel : public QObject {
    Q_OBJECT
public:
    explicit PDFMergeViewModel(QObject* parent = nullptr);

    const QList<PDFFile>& files() const { return _files; }
    int totalPages() const;
    double totalSize() const;
    double estimatedMergedSize() const { return totalSize() * 0.95; }
    // Merging needs at least one file.
    bool canMerge() const { return !_files.isEmpty(); }

    // Adds PDF files at the end, reading their size and page count; a file already in the list
    // is not added again. Returns a message for each file that could not be read (and was left
    // out).
    QStringList addFiles(const QStringList& paths);
    // Removes the entry with that path; an unknown path changes nothing.
    void removeFile(const QString& path);
    // Moves an entry; `newIndex` is the drop position counted before the entry is taken out
    // (0 to files().size()), as reorderable lists report it.
    void moveFile(int oldIndex, int newIndex);

Q_SIGNALS:
    void changed();

private:
    QList<PDFFile> _files;
};
