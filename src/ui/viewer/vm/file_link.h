#pragma once

#include <QString>

#include <optional>

// Where a link to a file points. PDFs name other files as "file:" targets, often relative to
// their own folder ("file:hyperref-doc.pdf#page=1"; MuPDF writes that one "file://hyperref-doc.pdf
// #page=1").
struct FileLinkTarget {
    QString path; // absolute, cleaned
    int page = 0; // 1-based page asked for with "#page=N"; 0 when none is
    bool isPdf() const { return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive); }
};

// The file a "file:" link names, a relative path taken from the folder of `documentPath`; nothing
// for any other kind of link.
std::optional<FileLinkTarget> resolveFileLink(const QString& url, const QString& documentPath);
