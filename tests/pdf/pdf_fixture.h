#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Small PDFs written by the tests themselves, so that every coordinate is known.
namespace pdf_fixture {

struct Text {
    double x = 72; // baseline start, page space
    double y = 700;
    double size = 12;
    QString text; // Latin-1, drawn in Helvetica
};

struct Link {
    QRectF rect;        // page space, as /Rect [x0 y0 x1 y1] with x0,y0 = rect.topLeft()
    QString uri;        // a web link when not empty
    int targetPage = 0; // otherwise a go-to of this 1-based page, at targetY
    double targetY = 0;
};

struct Page {
    QSizeF size{612, 792};
    int rotate = 0;
    QRectF cropBox; // page space; empty for none
    QList<Text> texts;
    QList<Link> links;
};

struct OutlineItem {
    QString title;
    int page = 0; // 1-based; 0 for no destination
    QList<OutlineItem> children;
};

// Writes the PDF and returns its path.
QString write(const QString& path, const QList<Page>& pages,
              const QList<OutlineItem>& outline = {});

// The bytes of a PDF file made of these objects, numbered from 1; object 1 is the catalog.
QByteArray fromObjects(const QList<QByteArray>& objects);

// A page with one line of text per entry, 20 points apart, from (72, 700) down.
Page textPage(const QStringList& lines);

} // namespace pdf_fixture
