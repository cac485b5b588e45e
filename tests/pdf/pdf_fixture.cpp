/*
 * Builds PDF files as plain text objects, so that tests know the position of what is on a page.
 * Page descriptions go through write(), which gives each page, link, annotation and outline item
 * an object number and fills in the dictionaries; writeCommented() supplies its objects
 * ready-made. Both hand the list to fromObjects(), which adds the header, cross-reference table
 * and trailer, and then save the bytes. An object's place in the list is its number minus one, and
 * references between objects rely on that. Turned copies of existing pages are made by running
 * qpdf.
 */
#include "pdf/pdf_fixture.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <functional>

namespace pdf_fixture {

namespace {

// Fixed notation matters because PDF numbers have no exponent form. Values are rounded to
// thousandths: 612 becomes 612.000.
QByteArray num(double v) {
    return QByteArray::number(v, 'f', 3);
}

// Parentheses delimit a PDF string and a backslash starts an escape, so all three get a backslash
// in front: f(x) becomes f\(x\).
QByteArray escaped(const QString& s) {
    QByteArray out;
    for (char c : s.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

QByteArray fromObjects(const QList<QByteArray>& objects) {
    QByteArray file = "%PDF-1.7\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's number.
        // The header is 9 bytes long, so object 1 starts at offset 9.
        offsets.append(file.size());
        file += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = file.size();
    // The count is one more than the number of objects because the table begins with the free
    // entry for object 0. Each entry must be exactly 20 bytes, hence the ten-digit padding and the
    // space before the line end: offset 9 is written as 0000000009 00000 n.
    file += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        file += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    file += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
            " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return file;
}

QString writeCommented(const QString& path) {
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] ";
    // The position in this list is the object number, so an object inserted in the middle shifts
    // those after it, and the references in /Kids, /Annots, /Popup and /Parent must follow. The
    // list ends at 16, which leaves 99 0 R without an object.
    const QByteArray file = fromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        page + "/Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 99 0 R] >>",
        page + ">>",
        page + "/Annots [15 0 R 16 0 R] >>",
        // 6: a sticky note.
        "<< /Type /Annot /Subtype /Text /Rect [100 700 120 720] /Contents (Check this proof\r"
        "twice) /T (Ada) /M (D:20240315093000+08'00') /NM (note-1) >>",
        // 7, 8: a highlight with a comment in UTF-16 and its popup.
        "<< /Type /Annot /Subtype /Highlight /Rect [72 690 200 705] /QuadPoints [72 705 200 705 "
        "72 690 200 690] /Contents <FEFF91CD8981> /T <FEFF5F204E09> /CreationDate "
        "(D:20231201) /Popup 8 0 R /NM (hl-2) >>",
        "<< /Type /Annot /Subtype /Popup /Parent 7 0 R /Rect [400 600 550 700] /Contents "
        "<FEFF91CD8981> >>",
        // 9, 10: a highlight whose text is its popup's.
        "<< /Type /Annot /Subtype /Highlight /Rect [72 650 200 665] /Popup 10 0 R >>",
        "<< /Type /Annot /Subtype /Popup /Parent 9 0 R /Rect [400 500 550 600] /Contents "
        "(from the popup) >>",
        // 11: typed on the page.
        "<< /Type /Annot /Subtype /FreeText /Rect [400 540 300 500] /Contents (Typed on the page) "
        "/DA (/Helv 12 Tf 0 g) /M (D:20240101120000Z) >>",
        // 12: /Contents that is not a string.
        "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents 42 /T (Broken) >>",
        // 13: hidden.
        "<< /Type /Annot /Subtype /Text /F 2 /Rect [10 40 30 60] /Contents (hidden) >>",
        // 14: a link's description.
        "<< /Type /Annot /Subtype /Link /Rect [10 70 30 90] /Contents (Go there) >>",
        // 15: UTF-8 bytes without a mark (\xE6\x89\xB9\xE6\xB3\xA8 is two characters).
        "<< /Type /Annot /Subtype /Text /Rect [50 50 70 70] /Contents (\xE6\x89\xB9\xE6\xB3\xA8 "
        "ok) /M (D:20240601) >>",
        // 16: UTF-16 cut one byte short.
        "<< /Type /Annot /Subtype /Square /Rect [200 200 300 300] /Contents <FEFF0041004200> >>",
    });
    QFile out(path);
    // A short write counts as a failure too, so a returned path means that write() accepted all
    // the bytes.
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return QString();
    return path;
}

Page textPage(const QStringList& lines) {
    Page page;
    double y = 700;
    for (const QString& line : lines) {
        page.texts.append({72, y, 12, line});
        y -= 20;
    }
    return page;
}

const QStringList kAnnotatedLines = {"Marked words on a line", "and the next line too"};

// Helvetica 12 on baseline 700: "Marked words" runs from x 72 to 147.4; on baseline 680 "and
// the" from 72 to 112.
const QByteArray kFirstWords = "71 711 148 711 71 697 148 697";  // upper-left first
// Both quads leave 1 point at the sides, 3 below the baseline and 11 above it: for baseline 680
// and x 72 to 112 that is y 677 to 691 and x 71 to 113.
const QByteArray kSecondWords = "71 677 113 677 113 691 71 691"; // counter-clockwise

// The turn only sets the page's /Rotate. Text and annotations keep their unrotated page space
// coordinates, so the same numbers hold for each value of rotate.
Page anotherReadersPage(int rotate) {
    Page page = textPage(kAnnotatedLines);
    page.rotate = rotate;
    page.annotations = {
        "<< /Type /Annot /Subtype /Highlight /Rect [71 697 148 711] /QuadPoints [" + kFirstWords +
            "] /C [1 1 0] /CA 0.5 /NM (other-hl) /T (Colleague) /M (D:20240102030405Z)"
            " /Contents (Read this) >>",
        "<< /Type /Annot /Subtype /Underline /Rect [71 677 113 691] /QuadPoints [" + kSecondWords +
            "] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /Squiggly /Rect [71 697 148 711] /QuadPoints [" + kFirstWords +
            "] /C [0 0.5 0] /NM (other-sq) >>",
        "<< /Type /Annot /Subtype /StrikeOut /Rect [71 677 113 691] /QuadPoints [" + kSecondWords +
            "] /C [1 0 0] /Contents 42 >>",
        "<< /Type /Annot /Subtype /Ink /Rect [100 440 200 530] /InkList [[100 500 150 520 200 "
        "510] [100 450 120 460]] /C [1 0 0] /BS << /W 3 >> >>",
        "<< /Type /Annot /Subtype /Ink /Rect [300 490 350 530] /InkList [[300 500 350 520]]"
        " /C [1 1 0] /CA 0.4 >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 300 200 380] /C [0 0 0] /IC [0 1 0] >>",
        "<< /Type /Annot /Subtype /Circle /Rect [250 300 350 380] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /Line /Rect [100 200 200 250] /L [100 200 200 250] /C [0 0 0] >>",
        "<< /Type /Annot /Subtype /Line /Rect [250 200 350 250] /L [250 200 350 250]"
        " /LE [/None /OpenArrow] /C [0 0 0] >>",
        "<< /Type /Annot /Subtype /Polygon /Rect [400 300 500 380] /Vertices [400 300 450 380 500 "
        "300] /C [0 0 1] >>",
        "<< /Type /Annot /Subtype /FreeText /Rect [100 100 300 140] /Contents (Margin note)"
        " /DA (/Helv 14 Tf 0 0 1 rg) >>",
        "<< /Type /Annot /Subtype /Text /Rect [500 700 520 720] /Contents (A note) /T (Colleague) "
        ">>",
        "<< /Type /Annot /Subtype /Highlight /Rect [700 880 800 900] /QuadPoints [700 900 800 900 "
        "700 880 800 880] /C [1 1 0] >>",
    };
    return page;
}

QString write(const QString& path, const QList<Page>& pages, const QList<OutlineItem>& outline) {
    // Object numbers: 1 catalog, 2 page tree, 3 font, then per page: page, contents, one per
    // link, one per annotation; then the outline.
    QList<QByteArray> objects(3);
    // Page numbers are settled in a first pass because a link may point to a later page. For two
    // pages of which the first has two links, page 1 is object 4, its contents 5 and its links 6
    // and 7, and page 2 is object 8 with contents 9.
    QList<int> pageIds;
    int next = 4;
    for (const Page& page : pages) {
        pageIds.append(next);
        next += 2 + int(page.links.size() + page.annotations.size());
    }
    objects.resize(next - 1);

    for (int i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        const int id = pageIds[i];
        QByteArray content;
        // Each text has its own BT and ET, which resets the text position, so Td takes page
        // coordinates instead of an offset from the text before.
        for (const Text& t : page.texts)
            content += "BT /F1 " + num(t.size) + " Tf " + num(t.x) + " " + num(t.y) + " Td (" +
                       escaped(t.text) + ") Tj ET\n";
        QByteArray annots;
        for (int k = 0; k < page.links.size(); ++k) {
            const Link& l = page.links[k];
            const int linkId = id + 2 + k;
            annots += QByteArray::number(linkId) + " 0 R ";
            QByteArray action;
            // A link without a uri needs a targetPage from 1 to the number of pages, since it
            // indexes pageIds directly. The last 0 of /XYZ keeps the reader's zoom.
            if (!l.uri.isEmpty())
                action = "/A << /S /URI /URI (" + escaped(l.uri) + ") >>";
            else
                action = "/Dest [" + QByteArray::number(pageIds[l.targetPage - 1]) +
                         " 0 R /XYZ 0 " + num(l.targetY) + " 0]";
            objects[linkId - 1] = "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" +
                                  num(l.rect.left()) + " " + num(l.rect.top()) + " " +
                                  num(l.rect.right()) + " " + num(l.rect.bottom()) + "] " + action +
                                  " >>";
        }
        for (int k = 0; k < page.annotations.size(); ++k) {
            const int annotId = id + 2 + int(page.links.size()) + k;
            annots += QByteArray::number(annotId) + " 0 R ";
            objects[annotId - 1] = page.annotations[k];
        }
        QByteArray dict = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(page.size.width()) +
                          " " + num(page.size.height()) + "]";
        // QRectF counts as empty when its width or height is not positive, so a crop box must be
        // built from its lower-left to its upper-right page space corner, or it is left out.
        if (!page.cropBox.isEmpty())
            dict += " /CropBox [" + num(page.cropBox.left()) + " " + num(page.cropBox.top()) + " " +
                    num(page.cropBox.right()) + " " + num(page.cropBox.bottom()) + "]";
        if (page.rotate)
            dict += " /Rotate " + QByteArray::number(page.rotate);
        dict += " /Resources << /Font << /F1 3 0 R >> >> /Contents " + QByteArray::number(id + 1) +
                " 0 R";
        if (!annots.isEmpty())
            dict += " /Annots [" + annots + "]";
        objects[id - 1] = dict + " >>";
        // The contents object is number id + 1 and so sits at index id. Text content ends in a
        // line break that /Length includes, which puts endstream on its own line.
        objects[id] = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                      content + "endstream";
    }

    QByteArray catalog = "<< /Type /Catalog /Pages 2 0 R";
    if (!outline.isEmpty()) {
        // Flatten the tree into objects: root, then items in pre-order.
        struct Flat {
            const OutlineItem* item;
            // Zero stands for no such neighbour or child, which works because object 0 is the free
            // entry.
            int id, parent, prev = 0, next = 0, first = 0, last = 0;
        };
        QList<Flat> flat;
        const int rootId = int(objects.size()) + 1;
        objects.append(QByteArray());
        // A std::function, because the lambda calls itself by name. It returns the ids of the
        // items on one level, from which the caller takes its first and last child.
        std::function<QList<int>(const QList<OutlineItem>&, int)> add =
            [&](const QList<OutlineItem>& items, int parent) {
                QList<int> ids;
                // All items of a level get their ids before any child does, so that prev and next
                // can be set from ids. Under root 10, two items become 11 and 12, and children of
                // the second 13 and 14.
                for (const OutlineItem& item : items) {
                    objects.append(QByteArray());
                    const int id = int(objects.size());
                    flat.append({&item, id, parent});
                    ids.append(id);
                }
                for (int k = 0; k < ids.size(); ++k) {
                    Flat* f = nullptr;
                    for (Flat& candidate : flat)
                        if (candidate.id == ids[k])
                            f = &candidate;
                    f->prev = k > 0 ? ids[k - 1] : 0;
                    f->next = k + 1 < ids.size() ? ids[k + 1] : 0;
                    const QList<int> children = add(items[k].children, ids[k]);
                    // The item is looked up again instead of using f: the recursive call appends
                    // to flat, which may move its elements and leave f dangling.
                    for (Flat& candidate : flat)
                        if (candidate.id == ids[k] && !children.isEmpty()) {
                            candidate.first = children.first();
                            candidate.last = children.last();
                        }
                }
                return ids;
            };
        const QList<int> top = add(outline, rootId);
        objects[rootId - 1] = "<< /Type /Outlines /First " + QByteArray::number(top.first()) +
                              " 0 R /Last " + QByteArray::number(top.last()) + " 0 R /Count " +
                              QByteArray::number(top.size()) + " >>";
        for (const Flat& f : flat) {
            QByteArray d = "<< /Title (" + escaped(f.item->title) + ") /Parent " +
                           QByteArray::number(f.parent) + " 0 R";
            if (f.prev)
                d += " /Prev " + QByteArray::number(f.prev) + " 0 R";
            if (f.next)
                d += " /Next " + QByteArray::number(f.next) + " 0 R";
            // A negative /Count marks a closed item. One with children 13 and 14 gets /First 13,
            // /Last 14 and /Count -2, and the root counts just its top level.
            if (f.first)
                d += " /First " + QByteArray::number(f.first) + " 0 R /Last " +
                     QByteArray::number(f.last) + " 0 R /Count -" +
                     QByteArray::number(f.item->children.size());
            if (f.item->page > 0)
                d += " /Dest [" + QByteArray::number(pageIds[f.item->page - 1]) + " 0 R /Fit]";
            objects[f.id - 1] = d + " >>";
        }
        catalog += " /Outlines " + QByteArray::number(rootId) + " 0 R";
    }
    // The catalog is stored last because it needs the outline root's number, which is known only
    // when there is an outline.
    objects[0] = catalog + " >>";
    QByteArray kids;
    for (int id : pageIds)
        kids += QByteArray::number(id) + " 0 R ";
    objects[1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    objects[2] =
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

    const QByteArray file = fromObjects(objects);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return QString();
    return path;
}

namespace {
QString qpdf() {
    return QStandardPaths::findExecutable(QStringLiteral("qpdf"));
}
} // namespace

bool hasQpdf() {
    return !qpdf().isEmpty();
}

QString turnedPage(const QString& source, int page, int rotate, const QString& path) {
    // qpdf starts from an empty file, takes the one page and turns page 1 of the result. The plus
    // sign adds to a turn the page already has. A nonzero result, including a failed start, gives
    // an empty path.
    const int exit =
        QProcess::execute(qpdf(), {QStringLiteral("--empty"), QStringLiteral("--pages"), source,
                                   QString::number(page), QStringLiteral("--"),
                                   QStringLiteral("--rotate=+%1:1").arg(rotate), path});
    return exit == 0 ? path : QString();
}

const QList<TurnCase> kTurnCases = {
    {"real0", 0, true},         {"real90", 90, true},       {"real180", 180, true},
    {"real270", 270, true},     {"cropped0", 0, false},     {"cropped90", 90, false},
    {"cropped180", 180, false}, {"cropped270", 270, false},
};

TurnedText writeTurnedText(const TurnCase& turn, const QString& dir) {
    // The cropped page needs neither qpdf nor the corpus. Its crop box starts at (50, 100), so
    // text at x 72 is displayed 22 points from the left edge, and baseline 700 is 50 below the top
    // edge at 750.
    if (!turn.realPage) {
        Page cropped = textPage({"Cropped page text here", "second line of it"});
        cropped.cropBox = QRectF(QPointF(50, 100), QPointF(550, 750));
        cropped.rotate = turn.rotate;
        return {write(QDir(dir).filePath("cropped.pdf"), {cropped}),
                "page text",
                {"text here", "second line"}};
    }
    const QString source = test_paths::corpus("real/hyperref.pdf");
    if (!QFile::exists(source) || !hasQpdf())
        return {};
    const QString path = turnedPage(source, 1, turn.rotate, QDir(dir).filePath("turned.pdf"));
    // Missing tools return an empty result above, but a failed qpdf run is recorded as a failure
    // of the calling test.
    EXPECT_FALSE(path.isEmpty()) << "qpdf failed";
    return {path, "records the version", {"several files", "This file"}};
}

} // namespace pdf_fixture
