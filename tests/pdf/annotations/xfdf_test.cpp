/*
 * Checks that annotations survive being written to XFDF and read back, and that XFDF from
 * elsewhere is either read correctly or refused. kinds() builds one annotation per kind on top of
 * base(), and the round-trip suite sends each through toXfdf and fromXfdf and compares the fields.
 * A hand-written document then covers looser formatting and skipped elements, and a table of bad
 * inputs checks the PdfError message. The number passed to fromXfdf is the document's page count,
 * which limits the pages an annotation may name.
 */
#include "pdf/annotations/xfdf.h"

#include <QRectF>

#include <gtest/gtest.h>

using namespace pdfannotations;

namespace {

// The values are chosen to expose losses: three different colour channels show a swap, the author
// holds characters that XML must escape as well as non-ASCII ones, and the time has whole seconds
// in UTC.
PdfAnnotation base(PdfAnnotationKind kind, int page) {
    PdfAnnotation a;
    a.kind = kind;
    a.pageNumber = page;
    a.color = QColor(0x20, 0x40, 0xC0);
    a.opacity = 0.5;
    a.borderWidth = 2.5;
    a.author = QStringLiteral("读者 & <co>");
    a.modified = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    return a;
}

// The name becomes the suffix of the generated test name, where GoogleTest accepts only letters,
// digits and underscores, and it must be unique within the suite.
struct KindCase {
    const char* name;
    PdfAnnotation annotation;
};

QList<KindCase> kinds() {
    QList<KindCase> out;
    for (auto [name, kind] : {std::pair{"Highlight", PdfAnnotationKind::highlight},
                              std::pair{"Underline", PdfAnnotationKind::underline},
                              std::pair{"Squiggly", PdfAnnotationKind::squiggly},
                              std::pair{"StrikeOut", PdfAnnotationKind::strikeOut}}) {
        PdfAnnotation a = base(kind, 2);
        // Two lines of marked text, each quad in the order upper left, upper right, lower left,
        // lower right, with y growing upwards. The 113.25 checks that fractions are kept.
        a.quads = {{{71, 711}, {148, 711}, {71, 697}, {148, 697}},
                   {{71, 691}, {113.25, 691}, {71, 677}, {113.25, 677}}};
        a.text = QStringLiteral("Marked\nwords 标记");
        out << KindCase{name, a};
    }
    PdfAnnotation ink = base(PdfAnnotationKind::ink, 1);
    // Strokes of three and two points, so a reader that joined them or split them elsewhere would
    // fail the comparison.
    ink.inkList = {{{100, 500}, {150.5, 520}, {200, 510}}, {{100, 450}, {120, 460}}};
    out << KindCase{"Ink", ink};
    PdfAnnotation square = base(PdfAnnotationKind::square, 1);
    square.vertices = {{100, 300}, {200, 380}};
    // The square alone gets a fill; the other kinds check that a missing interior colour stays
    // missing.
    square.interiorColor = QColor(0, 255, 0);
    out << KindCase{"Square", square};
    PdfAnnotation circle = base(PdfAnnotationKind::circle, 1);
    circle.vertices = {{250, 300}, {350, 380}};
    out << KindCase{"Circle", circle};
    PdfAnnotation line = base(PdfAnnotationKind::line, 1);
    line.vertices = {{100, 200}, {200, 250}};
    out << KindCase{"Line", line};
    PdfAnnotation arrow = base(PdfAnnotationKind::arrow, 1);
    arrow.vertices = {{250, 250}, {350, 200}};
    out << KindCase{"Arrow", arrow};
    PdfAnnotation polygon = base(PdfAnnotationKind::polygon, 1);
    polygon.vertices = {{400, 300}, {450, 380}, {500, 300}};
    out << KindCase{"Polygon", polygon};
    PdfAnnotation text = base(PdfAnnotationKind::freeText, 3);
    // Page 3 is the last page the round trip allows, so this case also covers the upper limit.
    text.vertices = {{100, 100}, {300, 140}};
    text.text = QStringLiteral("页边 note");
    text.fontSize = 14;
    text.opacity = 1.0;
    out << KindCase{"FreeText", text};
    return out;
}

class XfdfRoundTripTest : public testing::TestWithParam<KindCase> {};

// Each kind comes back from its XFDF with everything it shows and its name.
TEST_P(XfdfRoundTripTest, EveryKindComesBackAsItWent) {
    const PdfAnnotation& want = GetParam().annotation;
    // The book's file name goes into the XFDF as well, here with a non-ASCII character.
    const QList<StoredAnnotation> back = fromXfdf(toXfdf({want}, QStringLiteral("书.pdf")), 3);
    ASSERT_EQ(back.size(), 1);
    const PdfAnnotation& got = back[0].annotation;
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.pageNumber, want.pageNumber);
    EXPECT_EQ(got.quads, want.quads);
    EXPECT_EQ(got.inkList, want.inkList);
    // For these kinds the two vertices are opposite corners of a box, and which pair comes back
    // does not matter. After normalized(), (100,300)-(200,380) equals (200,380)-(100,300). The
    // other kinds compare point by point, since the order gives a line its direction and a polygon
    // its outline.
    if (want.kind == PdfAnnotationKind::square || want.kind == PdfAnnotationKind::circle ||
        want.kind == PdfAnnotationKind::freeText) {
        ASSERT_EQ(got.vertices.size(), 2);
        EXPECT_EQ(QRectF(got.vertices[0], got.vertices[1]).normalized(),
                  QRectF(want.vertices[0], want.vertices[1]).normalized());
    } else {
        EXPECT_EQ(got.vertices, want.vertices);
    }
    // name() gives "#rrggbb", so the comparison covers red, green and blue only; opacity has its
    // own check below.
    EXPECT_EQ(got.color.name(), want.color.name());
    EXPECT_DOUBLE_EQ(got.opacity, want.opacity);
    EXPECT_EQ(got.interiorColor.has_value(), want.interiorColor.has_value());
    // base() gives each kind a width of 2.5, but it is compared only for kinds that are neither
    // free text nor markup.
    if (want.kind != PdfAnnotationKind::freeText && !isMarkup(want)) {
        EXPECT_DOUBLE_EQ(got.borderWidth, want.borderWidth);
    }
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.fontSize, want.fontSize);
    EXPECT_EQ(got.author, want.author);
    EXPECT_EQ(got.modified, want.modified);
    EXPECT_EQ(back[0].name, want.name());
}

INSTANTIATE_TEST_SUITE_P(Kinds, XfdfRoundTripTest, testing::ValuesIn(kinds()),
                         [](const testing::TestParamInfo<KindCase>& kind) {
                             return std::string(kind.param.name);
                         });

// XFDF as other programs write it: corners and vertices with spaces, an offset date, a note
// Lekto has no mark for (left out and counted), form fields beside the annotations.
TEST(Xfdf, ReadsWhatOtherProgramsWrite) {
    const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">
  <fields><field name="a"><value>1</value></field></fields>
  <annots>
    <text page="0" rect="10,10,30,30" name="n1"><contents>A note</contents></text>
    <highlight page="1" rect="71,697,148,711" color="#FFFF00" name="h1"
        date="D:20240102050405+02'00'" coords="71, 711, 148, 711, 71, 697, 148, 697">
      <contents-richtext><body>ignored</body></contents-richtext>
    </highlight>
    <polygon page="0" rect="0,0,9,9" color="#0000ff"><vertices>1,2 3,4 5,6</vertices></polygon>
  </annots>
</xfdf>)";
    // Receives the number of annotations skipped because no kind matches them. The expected 1 is
    // the <text> note; the form field is not counted.
    int leftOut = 0;
    const QList<StoredAnnotation> got = fromXfdf(text, 2, &leftOut);
    EXPECT_EQ(leftOut, 1);
    // The results follow the order of the file, not of the pages: the highlight on the second page
    // comes before the polygon on the first.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].annotation.kind, PdfAnnotationKind::highlight);
    // XFDF counts pages from 0 and pageNumber from 1, so page="1" becomes 2.
    EXPECT_EQ(got[0].annotation.pageNumber, 2);
    EXPECT_EQ(got[0].name, QStringLiteral("h1"));
    // 05:04:05 at +02'00' is 03:04:05 in UTC.
    EXPECT_EQ(got[0].annotation.modified, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // The eight coords, separated by commas and spaces, make four corners and so a single quad.
    EXPECT_EQ(got[0].annotation.quads.size(), 1);
    EXPECT_EQ(got[1].annotation.vertices, (QList<QPointF>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(got[1].annotation.color, QColor(0, 0, 255));
}

struct BadCase {
    const char* name;
    QByteArray text;
    const char* says; // part of the message
};

class XfdfRefusalTest : public testing::TestWithParam<BadCase> {};

// Input that is not XFDF, or that names what the document lacks, is refused as a whole with a
// message that says why.
TEST_P(XfdfRefusalTest, RefusesWithAReason) {
    try {
        // With two pages, only page="0" and page="1" are valid.
        fromXfdf(GetParam().text, 2);
        FAIL() << "accepted";
    } catch (const PdfError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().says)))
            << e.message().toStdString();
    }
}

// Leaves <xfdf> and <annots> open, so each input built on it has to close both unless it is meant
// to be cut short.
const QByteArray kHead = R"(<xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>)";
// A valid annotation placed before the faulty part in some inputs: it must not be returned on its
// own when something after it is refused.
const QByteArray kSquare = R"(<square page="0" rect="1,1,5,5"/>)";

// Messages name pages counted from 1, so page="2" is reported as page 3 and page="-1" as page 0.
// Where a number cannot be parsed, the message has to quote the offending text, such as "one" or
// "x".
INSTANTIATE_TEST_SUITE_P(
    Inputs, XfdfRefusalTest,
    testing::Values(
        BadCase{"CutShort", kHead + kSquare + "<circle page=\"0\" rect=\"1,", "格式不正确"},
        BadCase{"NotXml", "PDF? no", "格式不正确"},
        BadCase{"OtherRoot", "<html><annots/></html>", "不是 XFDF"},
        BadCase{"UnknownElement", kHead + kSquare + "<sparkle page=\"0\"/></annots></xfdf>",
                "sparkle"},
        BadCase{"PageAfterTheLast", kHead + "<square page=\"2\" rect=\"1,1,5,5\"/></annots></xfdf>",
                "第 3 页"},
        BadCase{"NegativePage", kHead + "<square page=\"-1\" rect=\"1,1,5,5\"/></annots></xfdf>",
                "第 0 页"},
        BadCase{"PageNotANumber", kHead + "<square page=\"one\" rect=\"1,1,5,5\"/></annots></xfdf>",
                "one"},
        BadCase{
            "CoordinateNotANumber",
            kHead +
                "<ink "
                "page=\"0\"><inklist><gesture>1,2;x,4</gesture></inklist></ink></annots></xfdf>",
            "x"}),
    [](const testing::TestParamInfo<BadCase>& bad) { return std::string(bad.param.name); });

} // namespace
