#pragma once

#include <QList>
#include <QString>

// Scans made from real PDFs: each chosen page rendered by our engine at `dpi` in grey, turned
// clockwise by `rotation` degrees, and drawn as the only content of a page of the same shown
// size (its sides swapped for 90 and 270), so the result has images and no text. A page number
// of 0 gives a blank white page. Written with QPdfWriter; needs a QGuiApplication.
namespace scanned_pdf {

void write(const QString& source, const QList<int>& pages, const QString& path, double dpi = 300,
           int rotation = 0);

} // namespace scanned_pdf
