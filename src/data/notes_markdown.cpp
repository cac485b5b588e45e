/*
 * Builds a Markdown text from an archive's markers and text strokes. write() fetches the text of
 * the marked pages and passes it to fromArchive(), which turns each marker or text stroke into a
 * Note with a position, groups the notes by page, sorts each page and joins the blocks under
 * linked headings. Only write() touches the document and the output file; the rest works on what
 * it is given.
 */
#include "data/notes_markdown.h"

#include "domain/models/marker_names.h"
#include "pdf/pdf_error.h"
#include "utils/careful_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QUrl>

#include <algorithm>

namespace {

// One marked text or text note at its place on the page.
struct Note {
    QPointF at;    // page units; where it starts
    bool placed;   // whether `at` is known (markers need the page's geometry)
    QString block; // its Markdown, without the blank line after it
};

QString quoted(const QString& text) {
    QStringList lines;
    // An empty line still gets its "> ", which keeps the quote in one block.
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << QStringLiteral("> ") + line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

QString markerKind(const Marker& marker) {
    const QString kind = marker.tool ? markerLabel(marker.tool->type()) : QString();
    return kind + QStringLiteral(" · ") + colorName(marker.paint.color);
}

Note markerNote(const Marker& marker, const PdfPageText* page) {
    Note note{QPointF(), false, QString()};
    QString text;
    if (page) {
        const QList<QRectF> rects = markerRectsInPageUnits(marker, page->geometry());
        if (!rects.isEmpty()) {
            // A marker over several lines is sorted by the start of its first rectangle.
            note.at = rects.first().topLeft();
            note.placed = true;
        }
        text = NotesMarkdown::markedText(marker, *page);
    }
    // Reached without page text as well as when no character lies under the marker, so a marker is
    // listed in either case.
    if (text.trimmed().isEmpty())
        text = QCoreApplication::translate("NotesMarkdown", "（此处没有文字）");
    note.block = quoted(text) + QStringLiteral("\n\n*") + markerKind(marker) + QLatin1Char('*');
    return note;
}

std::optional<Note> textNote(const Stroke& stroke) {
    // The type test also guards the static_cast below, and the test for points guards first().
    if (!stroke.tool || stroke.tool->type() != ToolType::text || stroke.points.isEmpty())
        return std::nullopt;
    const QString text = static_cast<const TextTool&>(*stroke.tool).text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Lines of a note stay lines: Markdown joins lines that do not end in a hard break.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    // Two spaces before the line feed are Markdown's hard break.
    return Note{stroke.points.first(), true,
                QStringLiteral("**") + QCoreApplication::translate("NotesMarkdown", "笔记") +
                    QStringLiteral("**：") + lines.join(QStringLiteral("  \n"))};
}

} // namespace

namespace NotesMarkdown {

QString pageLink(const QString& pdfPath, int pageNumber) {
    // The path is made absolute because a file link has no folder to be relative to.
    QUrl url = QUrl::fromLocalFile(QFileInfo(pdfPath).absoluteFilePath());
    url.setFragment(QStringLiteral("page=") + QString::number(pageNumber));
    return url.toString(QUrl::FullyEncoded);
}

QString markedText(const Marker& marker, const PdfPageText& page) {
    const QList<QRectF> rects = markerRectsInPageUnits(marker, page.geometry());
    const QString& text = page.text();
    const QList<QRectF>& boxes = page.charBoxes();
    QString out;
    bool lineBreak = false; // a line ended since the last character taken
    // Characters and boxes are paired by index, so the loop stops at the shorter of the two.
    for (qsizetype i = 0; i < text.size() && i < boxes.size(); ++i) {
        if (text[i] == QLatin1Char('\n')) {
            lineBreak = true;
            continue;
        }
        const QPointF middle = boxes[i].center();
        if (!std::any_of(rects.begin(), rects.end(),
                         [&](const QRectF& r) { return r.contains(middle); }))
            continue;
        // The break is written when the next marked character arrives, not at the line's end.
        // Lines "ab", "cd", "ef" with only b and e marked give "b", one break, "e": unmarked lines
        // leave no blank ones, and no break leads or trails.
        if (lineBreak && !out.isEmpty())
            out += QLatin1Char('\n');
        lineBreak = false;
        out += text[i];
    }
    return out;
}

QString fromArchive(const QString& title, const QString& pdfPath, const Archive& archive,
                    const PageTexts& pages) {
    QMap<int, QList<Note>> notes; // by page, in page order
    for (const auto& [pageNumber, markers] : archive.markers) {
        // A page that is not in the map gives a null pointer, which markerNote() accepts.
        const auto text = pages.value(pageNumber);
        for (const MarkerPtr& marker : markers)
            notes[pageNumber] << markerNote(*marker, text.get());
    }
    // Other strokes yield no note, and notes[] is touched only for a note, so a page with nothing
    // but pen drawings gets no heading.
    for (const auto& [pageNumber, strokes] : archive.strokes)
        for (const StrokePtr& stroke : strokes)
            if (std::optional<Note> note = textNote(*stroke))
                notes[pageNumber] << *note;

    QString out = QStringLiteral("# ") +
                  QCoreApplication::translate("NotesMarkdown", "《%1》笔记").arg(title) +
                  QStringLiteral("\n");
    if (notes.isEmpty())
        out += QLatin1Char('\n') + QCoreApplication::translate("NotesMarkdown", "没有笔记。") +
               QLatin1Char('\n');
    for (auto page = notes.begin(); page != notes.end(); ++page) {
        // Top to bottom, then left to right; what has no place keeps its order at the end.
        std::stable_sort(page->begin(), page->end(), [](const Note& a, const Note& b) {
            if (a.placed != b.placed)
                return a.placed;
            if (!a.placed)
                return false;
            // qFuzzyCompare is relative and hardly ever matches against zero. Adding 1 lets
            // heights of 0 and 0.0000000000001 count as the same line, so that x decides.
            if (!qFuzzyCompare(a.at.y() + 1, b.at.y() + 1))
                return a.at.y() < b.at.y();
            return a.at.x() < b.at.x();
        });
        out += QStringLiteral("\n## [") +
               QCoreApplication::translate("NotesMarkdown", "第 %1 页").arg(page.key()) +
               QStringLiteral("](") + pageLink(pdfPath, page.key()) + QStringLiteral(")\n");
        for (const Note& note : *page)
            out += QLatin1Char('\n') + note.block + QLatin1Char('\n');
    }
    return out;
}

QString defaultOutputPath(const QString& pdfPath) {
    const QFileInfo info(pdfPath);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("_笔记.md"));
}

std::optional<QString> write(const PdfDocument& document, const Archive& archive,
                             const QString& outputPath) {
    PageTexts pages;
    try {
        // Pages outside the document are left out here, and their markers then appear without
        // text.
        for (const int pageNumber : archive.markers.pages())
            if (pageNumber >= 1 && pageNumber <= document.pageCount())
                pages.insert(pageNumber, document.pageText(pageNumber));
    } catch (const PdfError& error) {
        // Returning before the write leaves an existing output file untouched.
        return error.message();
    }
    const QString title = QFileInfo(document.path()).completeBaseName();
    return CarefulFile::write(outputPath,
                              fromArchive(title, document.path(), archive, pages).toUtf8());
}

} // namespace NotesMarkdown
