#pragma once

#include "domain/models/archive.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_page_text.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// A book's notes as Markdown, for note-taking programs: a title, then for each page that has a
// marker or a text note (in page order) a heading "第 N 页" linking back to that page, each marked
// text as a quote with its kind and colour ("高亮 · 黄色") and each text note, in reading order
// (top to bottom, then left to right).
namespace NotesMarkdown {

using PageTexts = QHash<int, std::shared_ptr<const PdfPageText>>;

// Pure: the marked text comes from `pages`, the text of each page the archive marks (a page it
// lacks gives markers without text, after the page's other notes).
QString fromArchive(const QString& title, const QString& pdfPath, const Archive& archive,
                    const PageTexts& pages);

// "file:///…/book.pdf#page=N", the path percent-encoded (spaces, "#", Chinese) so that any
// program reading the link finds the file and the page.
QString pageLink(const QString& pdfPath, int pageNumber);

// The page's characters under the marker, in text order, a line break between lines.
QString markedText(const Marker& marker, const PdfPageText& page);

// The default file beside the PDF: "<name>_笔记.md".
QString defaultOutputPath(const QString& pdfPath);

// Reads the marked pages' text from the open document and writes the Markdown to `outputPath`
// through CarefulFile. Nothing on success, otherwise the reason, fit to show (the output is then
// left as it was). Blocking: off the UI thread.
std::optional<QString> write(const PdfDocument& document, const Archive& archive,
                             const QString& outputPath);

} // namespace NotesMarkdown
