/*
 * Styles a document in two passes: block by block for fonts and colours, then frame by frame for
 * the tables' borders. A block is treated as the first that fits of code, quote, table cell, and
 * heading or body text; its block format is set here and its characters are left to
 * styleFragments. Only formats change, never the text. It has to run after the Markdown has been
 * read, since it styles just the blocks it finds.
 */
#include "ui/viewer/widgets/split/markdown_style.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

const QColor kCodeBackground(0xFFF0F0F0u);

QColor grey(double opacity) {
    QColor c(Qt::gray);
    c.setAlphaF(opacity);
    return c;
}

// Level 0, a block that is no heading, and levels from 4 on share the body size.
int headingSize(int level) {
    switch (level) {
    case 1:
        return 24;
    case 2:
        return 20;
    case 3:
        return 18;
    default:
        return 16;
    }
}

// Sets the size of every fragment of a block; code keeps its monospace face at 14 on grey.
void styleFragments(QTextDocument& document, const QTextBlock& block, int size, bool bold,
                    bool italic, const QColor& color) {
    // Formats are changed after the walk: a change may merge the fragments being walked.
    QList<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
            fragments << it.fragment();
    for (const QTextFragment& fragment : std::as_const(fragments)) {
        QTextCharFormat format = fragment.charFormat();
        // An image is a fragment too, but its format describes a picture, not text.
        if (format.isImageFormat())
            continue;
        const bool code = format.fontFixedPitch() ||
                          format.fontFamilies().toStringList().contains(QLatin1String("monospace"));
        // The reader's own sizes replace the relative ones the Markdown reader chose.
        format.clearProperty(QTextFormat::FontPointSize);
        format.clearProperty(QTextFormat::FontSizeAdjustment);
        if (code) {
            format.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
            format.setProperty(QTextFormat::FontPixelSize, 14);
            format.setBackground(kCodeBackground);
        } else {
            format.setProperty(QTextFormat::FontPixelSize, size);
            if (bold)
                format.setFontWeight(QFont::Bold);
        }
        if (italic)
            format.setFontItalic(true);
        // An invalid colour, passed as {}, leaves the fragment's own foreground in place.
        if (color.isValid())
            format.setForeground(color);
        // Positions noted during the walk still hold, because changing formats does not move any
        // text.
        QTextCursor cursor(&document);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        // Replaces the whole character format. As it began as a copy of the fragment's own, links
        // and other properties not touched above survive.
        cursor.setCharFormat(format);
    }
}

} // namespace

void styleMarkdownDocument(QTextDocument& document) {
    QFont base = document.defaultFont();
    base.setPixelSize(16);
    document.setDefaultFont(base);
    document.setDocumentMargin(16);

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        QTextCursor cursor(block);
        const int level = format.headingLevel();
        // Presence is what counts, so a code block whose language is set but empty is still
        // recognised.
        const bool codeBlock = format.hasProperty(QTextFormat::BlockCodeFence) ||
                               format.hasProperty(QTextFormat::BlockCodeLanguage);
        const bool quote = format.property(QTextFormat::BlockQuoteLevel).toInt() > 0;
        QTextTable* table = cursor.currentTable();
        // Code is tested first: inside a quote it stays upright on the code background instead of
        // taking the quote's look.
        if (codeBlock) {
            format.setBackground(kCodeBackground);
            cursor.setBlockFormat(format);
            styleFragments(document, block, 14, false, false, {});
        } else if (quote) {
            format.setBackground(grey(0.1));
            // Only ever raises the margin: 0 becomes 16, while 40 stays 40.
            format.setLeftMargin(std::max(format.leftMargin(), 16.0));
            cursor.setBlockFormat(format);
            styleFragments(document, block, 16, false, true, QColor(Qt::darkGray));
        } else if (table) {
            // A GitHub-style Markdown table begins with its header row, so row 0 is the head.
            const bool head = table->cellAt(block.position()).row() == 0;
            styleFragments(document, block, 14, head, false, {});
        } else {
            // A level 4 heading gets size 16 and keeps whatever weight it already has, because
            // bold is set only for levels 1 to 3.
            styleFragments(document, block, headingSize(level), level >= 1 && level <= 3, false,
                           {});
        }
        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            QTextCharFormat rule;
            rule.setForeground(grey(0.5));
            cursor.select(QTextCursor::BlockUnderCursor);
            // Merging adds the colour alone and keeps the rest of the character format.
            cursor.mergeCharFormat(rule);
        }
    }
    // Tables: grey hairlines one pixel wide, collapsed, with a little room in the cells.
    QList<QTextFrame*> frames{document.rootFrame()};
    // Each frame taken puts its children in the queue, so tables nested in other frames or tables
    // are reached as well.
    while (!frames.isEmpty()) {
        QTextFrame* frame = frames.takeFirst();
        frames << frame->childFrames();
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorder(1);
            format.setBorderBrush(grey(0.3));
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setCellSpacing(0);
            format.setCellPadding(6);
            // table->format() gave a copy; nothing changes in the table until it is set back.
            table->setFormat(format);
        }
    }
}
