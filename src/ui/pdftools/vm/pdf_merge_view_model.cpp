#include "ui/pdftools/vm/pdf_merge_view_model.h"

#include <algorithm>

PDFMergeViewModel::PDFMergeViewModel(QObject* parent)
    : QObject(parent)
    , _files{{QStringLiteral("document1.pdf"), 2.5, 10},
             {QStringLiteral("document2.pdf"), 1.8, 8}} {}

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

void PDFMergeViewModel::removeFile(const QString& name) {
    const auto it = std::find_if(_files.begin(), _files.end(),
                                 [&](const PDFFile& file) { return file.name == name; });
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
    if (newIndex == oldIndex)
        return;
    _files.insert(newIndex, _files.takeAt(oldIndex));
    Q_EMIT changed();
}
