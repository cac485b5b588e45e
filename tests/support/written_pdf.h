#pragma once

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

// Real PDF files with known contents, written for a test into its temporary folder.
namespace written_pdf {

// One page per entry, each holding its lines of text ("\n" between lines).
inline bool withText(const QString& path, const QStringList& pages) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter p(&writer);
    if (!p.isActive())
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        int y = 60;
        for (const QString& line : pages[i].split('\n')) {
            p.drawText(60, y, line);
            y += 20;
        }
    }
    return p.end();
}

// Pages that are pictures only, as a scanner makes them: no text to find.
inline bool scanned(const QString& path, int pageCount) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter p(&writer);
    if (!p.isActive())
        return false;
    QImage scan(300, 400, QImage::Format_RGB32);
    scan.fill(Qt::white);
    QPainter ink(&scan);
    ink.fillRect(40, 40, 220, 12, Qt::black);
    ink.fillRect(40, 70, 180, 12, Qt::black);
    ink.end();
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0)
            writer.newPage();
        p.drawImage(QRect(0, 0, 500, 700), scan);
    }
    return p.end();
}

} // namespace written_pdf
