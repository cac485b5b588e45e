/*
 * Holds the files to merge, identified by absolute path, and adds up pages and sizes afresh on
 * each call. Both figures are read once, when a file is added, so a later change on disk does not
 * show in the totals.
 */
#include "ui/pdftools/vm/pdf_merge_view_model.h"

#include "pdf/tools/pdf_tools.h"

#include <QFileInfo>

#include <algorithm>

PDFMergeViewModel::PDFMergeViewModel(QObject* parent)
    : QObject(parent) {}

QStringList PDFMergeViewModel::addFiles(const QStringList& paths) {
    QStringList problems;
    bool added = false;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Makes a relative and an absolute spelling of one path count as the same file.
        const QString absolute = info.absoluteFilePath();
        if (std::any_of(_files.cbegin(), _files.cend(),
                        [&](const PDFFile& file) { return file.path == absolute; }))
            continue;
        // Caught per file, so an unreadable one does not stop those after it.
        try {
            // Opening reads the page tree's count only: milliseconds even for a long manual.
            const int pages = pdftools::pageCount(absolute);
            _files.append({info.fileName(), info.size() / (1024.0 * 1024.0), pages, absolute});
            added = true;
        } catch (const PdfError& e) {
            problems.append(e.message());
        }
    }
    // One signal for the whole batch.
    if (added)
        Q_EMIT changed();
    return problems;
}

int PDFMergeViewModel::totalPages() const {
    int pages = 0;
    for (const PDFFile& file : _files)
        pages += file.pageCount;
    return pages;
}

double PDFMergeViewModel::totalSize() const {
    double size = 0;
    for (const PDFFile& file : _files)
        size += file.sizeMb;
    return size;
}

void PDFMergeViewModel::removeFile(const QString& path) {
    const auto it = std::find_if(_files.begin(), _files.end(),
                                 [&](const PDFFile& file) { return file.path == path; });
    if (it == _files.end())
        return;
    _files.erase(it);
    Q_EMIT changed();
}

void PDFMergeViewModel::moveFile(int oldIndex, int newIndex) {
    if (oldIndex < 0 || oldIndex >= _files.size() || newIndex < 0 || newIndex > _files.size())
        return;
    // The drop position counts the entry itself; once it is taken out, later places shift up.
    if (newIndex > oldIndex)
        --newIndex;
    // In A B C, dropping A at 2 makes newIndex 1; taking A out leaves B C, and inserting at 1
    // gives B A C. Dropping it at 0 or 1 changes nothing.
    if (newIndex == oldIndex)
        return;
    _files.insert(newIndex, _files.takeAt(oldIndex));
    Q_EMIT changed();
}
