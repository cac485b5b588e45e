#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <utility>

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
    // Annotation dictionaries written as they stand, one object each, after the links: the
    // form another program leaves them in.
    QList<QByteArray> annotations;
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

// A PDF with comments as other programs write them, its objects written by hand. Page 1: a Text
// note at [100 700 120 720] by "Ada" with a date in +08:00, a highlight with UTF-16 /Contents and
// a /Popup, a highlight whose text is its popup's alone, a FreeText dated in UTC, one whose
// /Contents is a number, a hidden note, a link with /Contents and a reference to a missing object.
// Page 2: nothing. Page 3: a note in UTF-8 without a byte order mark, dated without a zone, and a
// square whose UTF-16 text has an odd byte at its end. Returns the path, empty when not written.
QString writeCommented(const QString& path);

// A page with one line of text per entry, 20 points apart, from (72, 700) down.
Page textPage(const QStringList& lines);

// A page of kAnnotatedLines annotated as another program does (no appearances): a highlight
// (upper-left corner first), squiggly and strike-out over "Marked words", an underline (corners
// counter-clockwise) over "and the", two inks (one see-through), a filled square, a circle, a
// line, an arrow, a polygon and a free text; then a note with a comment and a highlight off the
// page. Turned by `rotate` degrees.
extern const QStringList kAnnotatedLines;
Page anotherReadersPage(int rotate = 0);

// Whether qpdf, which turnedPage() runs, is installed.
bool hasQpdf();
// Page `page` of `source` alone, turned `rotate` degrees clockwise by qpdf, written to `path`.
// Returns the path, or an empty string when qpdf failed.
QString turnedPage(const QString& source, int page, int rotate, const QString& path);

// A page to select text on, in each turn: page 1 of hyperref.pdf turned by qpdf, or a page of
// ours whose crop box does not start at 0.
struct TurnCase {
    const char* name;
    int rotate;
    bool realPage;
};
extern const QList<TurnCase> kTurnCases; // both pages at 0, 90, 180 and 270
struct TurnedText {
    QString path;                     // empty when the corpus or qpdf is missing
    QString line;                     // a phrase inside one line
    std::pair<QString, QString> span; // where a selection over lines starts, and how it ends
};
// Writes the case's page into the folder `dir`.
TurnedText writeTurnedText(const TurnCase& turn, const QString& dir);

} // namespace pdf_fixture
