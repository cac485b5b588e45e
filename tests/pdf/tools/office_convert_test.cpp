/*
 * Turns PDFs into workbooks and slide decks, both by calling convert and by running the lekto-pdf
 * program, and reads the results back with outside tools: openpyxl for sheets, unzip and an XML
 * reader for slides. The fixture draws a three-page report before each test. The row lists behind
 * its tables also supply the expected cells, so drawing and expectation change together. Refused
 * conversions are checked as well: they must give an error or exit code 1 and leave no output
 * file. The tests need python3 with openpyxl, unzip and the corpus files.
 */
#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"
#include "support/lone_program.h"
#include "support/test_paths.h"

#include "pdf/pdf_document.h"
#include "pdf/tools/pdf_tools.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace pdftools;

namespace {

// The slide test spells out the first rows of both tables as literal text, so a change here has to
// be made there too. "1,250" and "1.50" are here because their text differs from the number a
// sheet must hold: 1250 and 1.5.
const QList<QStringList> kRuled = {{"Item", "Count", "Price"},
                                   {"Apples", "12", "1.50"},
                                   {"Pears", "1,250", "3.75"},
                                   {"Plums", "7", "0.5"}};
const QList<QStringList> kPlain = {
    {"Name", "Score", "Rank"}, {"Ada", "98.5", "1"}, {"Grace", "91", "2"}};

// Page 1: a heading above a ruled table; page 2: prose only; page 3: a table without rules.
// Drawn with Qt's PDF writer, as any program would write a report.
bool writeReport(const QString& path) {
    QPdfWriter writer(path);
    // At 72 dots per inch one unit is one point, and without margins the origin is the corner of
    // the page, so the coordinates below are plain PDF points.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    // The painter is not active when the file could not be opened for writing.
    if (!p.isActive())
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    const auto table = [&p](const QList<QStringList>& rows, double top, bool ruled) {
        // Columns start at x = 72, 192 and 312 and the last ends at 432, well inside the 595
        // points of an A4 page. Text sits 6 points in from the left of its cell, with its baseline
        // 16 points below the top.
        const double left = 72, width = 120, height = 24;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                p.drawText(QPointF(left + c * width + 6, top + r * height + 16), rows[r][c]);
        if (!ruled)
            return;
        // One line more than there are rows: four rows from y = 120 have lines at 120, 144, 168,
        // 192 and 216.
        for (int r = 0; r <= rows.size(); ++r)
            p.drawLine(QLineF(left, top + r * height, left + 3 * width, top + r * height));
        // The three columns are fixed here and in the width of the lines above; a table with
        // another number of cells needs both changed.
        for (int c = 0; c <= 3; ++c)
            p.drawLine(QLineF(left + c * width, top, left + c * width, top + rows.size() * height));
    };
    p.drawText(QPointF(72, 90), QStringLiteral("Quarterly fruit report"));
    table(kRuled, 120, true);
    writer.newPage();
    p.drawText(QPointF(72, 90), QStringLiteral("Nothing but a sentence on this page, 2026."));
    // The Chinese words get a font that has these characters. The first font is set again
    // afterwards, so page 3 is drawn like page 1.
    QFont chinese(QStringLiteral("Noto Sans CJK SC"));
    chinese.setPixelSize(14);
    p.setFont(chinese);
    p.drawText(QPointF(72, 130), QStringLiteral("销售额汇总"));
    p.setFont(font);
    writer.newPage();
    table(kPlain, 200, false);
    // Ending the painter completes the PDF, so a caller that gets true can read the file at once.
    return p.end();
}

// Gives the raw output of unzip, so binary parts such as pictures come through unchanged. The exit
// code is not passed on: a part that is not in the archive shows only as empty output, which the
// caller has to check for.
QByteArray unzip(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("unzip"), args);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Every sheet of a workbook as openpyxl, an independent reader, sees it: name -> rows of
// cells, numbers as JSON numbers, empty cells as null.
QJsonObject readWorkbook(const QString& path) {
    // With -c, sys.argv[1] is the first argument after the script. json.dumps escapes everything
    // outside ASCII, so Chinese sheet names survive whatever encoding Python's output has.
    const char* script =
        "import json, sys, openpyxl\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        "print(json.dumps({s.title: [list(r) for r in s.iter_rows(values_only=True)]"
        " for s in book.worksheets}))\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {"-c", script, path});
    python.waitForFinished(120000);
    // EXPECT, as ASSERT cannot be used in a function that returns a value. If the script fails
    // there is no JSON to parse, and the caller gets an empty object.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The cells as the PDF shows them, numbers turned to numbers.
QJsonArray expectedRows(const QList<QStringList>& rows) {
    QJsonArray all;
    for (const QStringList& row : rows) {
        QJsonArray cells;
        for (QString cell : row) {
            bool number = false;
            // remove() changes the string it is called on, so it works on a copy and a text cell
            // keeps its commas. "1,250" becomes 1250, "1.50" becomes 1.5, and "Apples" does not
            // parse and stays text.
            const double value = QString(cell).remove(',').toDouble(&number);
            cells.append(number ? QJsonValue(value) : QJsonValue(cell));
        }
        all.append(cells);
    }
    return all;
}

// The text of every a:t element of an XML part, joined by spaces.
QString drawnText(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    QStringList texts;
    while (!reader.atEnd()) {
        // name() leaves out the namespace prefix, so a:t is matched as "t".
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"t")
            texts.append(reader.readElementText());
    }
    // The loop also ends at the first XML error; without this check a broken part would pass for
    // one with less text.
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    return texts.join(' ');
}

// The attributes of every element named `name` in an XML part.
QList<QXmlStreamAttributes> elements(const QByteArray& xml, const QString& name) {
    QXmlStreamReader reader(xml);
    QList<QXmlStreamAttributes> found;
    while (!reader.atEnd()) {
        // The whole local name has to match: "sldId" does not count the sldIdLst element around
        // the slides.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            found.append(reader.attributes());
    }
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    return found;
}

class OfficeConvertTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a report that
    // was not written.
    void SetUp() override { ASSERT_TRUE(writeReport(report)); }
    QTemporaryDir dir;
    // Members are initialised in the order declared, so dir has to stay above this line.
    QString report = dir.filePath("report.pdf");
};

TEST_F(OfficeConvertTest, TablesBecomeSheetsWithNumbersAsNumbers) {
    const QString book = dir.filePath("report.xlsx");
    std::vector<int> steps;
    // The resolution is written out only because the progress argument comes after it.
    EXPECT_EQ(convert(report, ConvertFormat::xlsx, {book}, 150,
                      {[&](int done, int) { steps.push_back(done); }, {}}),
              QStringList{book});
    // The page of prose counts as a step too, though it gives no sheet.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    const QJsonObject sheets = readWorkbook(book);
    // The page of prose has no sheet; the heading above the first table is not a row of it.
    EXPECT_EQ(sheets.keys(), (QStringList{"第 1 页", "第 3 页"}));
    // Whole arrays are compared, so an extra empty row or column fails, and so does a number
    // stored as text.
    EXPECT_EQ(sheets["第 1 页"].toArray(), expectedRows(kRuled));
    EXPECT_EQ(sheets["第 3 页"].toArray(), expectedRows(kPlain));
}

TEST_F(OfficeConvertTest, FileWithoutTablesIsRefusedAndNothingWritten) {
    const QString prose =
        pdf_fixture::write(dir.filePath("prose.pdf"), {pdf_fixture::textPage({"Just a line."})});
    try {
        convert(prose, ConvertFormat::xlsx, {dir.filePath("prose.xlsx")});
        FAIL() << "no error";
    } catch (const PdfError& e) {
        // The expected text goes through the same translation as the error, so the check does not
        // depend on the language in use.
        EXPECT_EQ(e.message(), PdfError::tr("文件中没有找到表格"));
    }
    // Listing the whole folder also catches a temporary file left behind; report.pdf comes from
    // SetUp.
    EXPECT_EQ(file_helpers::entries(dir.path()), (QStringList{"prose.pdf", "report.pdf"}));
}

// A typeset table of a real manual: font size commands against their sizes.
TEST_F(OfficeConvertTest, TableOfACorpusPage) {
    const QString book = dir.filePath("ctex.xlsx");
    convert(test_paths::corpus("real/ctex.pdf"), ConvertFormat::xlsx, {book});
    const QJsonArray rows = readWorkbook(book)["第 9 页"].toArray();
    // Row 5 is read below, so at least six rows have to be there.
    ASSERT_GE(rows.size(), 6);
    EXPECT_EQ(rows[0].toArray().size(), 8);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "字体命令");
    const QJsonArray normal = rows[5].toArray();
    EXPECT_EQ(normal[0].toString(), "\\normalsize");
    EXPECT_EQ(normal[1].toString(), "五号");
    EXPECT_TRUE(normal[2].isDouble());
    EXPECT_DOUBLE_EQ(normal[2].toDouble(), 10.5);
    for (int column = 5; column < 8; ++column)
        EXPECT_TRUE(normal[column].isDouble()) << column;
}

TEST_F(OfficeConvertTest, SlidesHoldEachPageWithItsText) {
    const QString deck = dir.filePath("report.pptx");
    convert(report, ConvertFormat::pptx, {deck});
    // -Z1 lists one entry name per line; the empty piece after the last line break is dropped.
    const QStringList parts =
        QString::fromUtf8(unzip({"-Z1", deck})).split('\n', Qt::SkipEmptyParts);
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "ppt/presentation.xml",
                             "ppt/_rels/presentation.xml.rels", "ppt/slideMasters/slideMaster1.xml",
                             "ppt/slideLayouts/slideLayout1.xml", "ppt/theme/theme1.xml"})
        EXPECT_TRUE(parts.contains(part)) << part;

    const QByteArray presentation = unzip({"-p", deck, "ppt/presentation.xml"});
    EXPECT_EQ(elements(presentation, "sldId").size(), 3);
    // The slide in the page's proportions (A4).
    const QList<QXmlStreamAttributes> size = elements(presentation, "sldSz");
    ASSERT_EQ(size.size(), 1);
    // About 0.707, the A4 width over its height in whole points; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(size[0].value("cx").toDouble() / size[0].value("cy").toDouble(), 595.0 / 842.0,
                0.01);
    // unzip reads [] as a pattern.
    const QByteArray types = unzip({"-p", deck, "\\[Content_Types\\].xml"});

    // Only the start of each slide's text is compared, in reading order: heading first, then the
    // cells row by row. Texts are joined by spaces, so a sentence split between words still
    // matches.
    const QStringList texts = {"Quarterly fruit report Item Count Price Apples 12 1.50",
                               "Nothing but a sentence on this page, 2026. 销售额汇总",
                               "Name Score Rank Ada 98.5 1"};
    for (int slide = 1; slide <= 3; ++slide) {
        SCOPED_TRACE(slide);
        const QString name = QStringLiteral("ppt/slides/slide%1.xml").arg(slide);
        // The content types list names a part by its path from the package root, with a leading
        // slash.
        EXPECT_TRUE(types.contains(("/" + name).toUtf8()));
        const QByteArray xml = unzip({"-p", deck, name});
        EXPECT_TRUE(drawnText(xml).startsWith(texts[slide - 1])) << qPrintable(drawnText(xml));
        // Each text box is editable text, not part of the picture.
        EXPECT_EQ(elements(xml, "pic").size(), 1);
        EXPECT_GE(elements(xml, "txBody").size(), 1);
        const QImage picture = QImage::fromData(
            unzip({"-p", deck, QStringLiteral("ppt/media/image%1.png").arg(slide)}), "PNG");
        // A missing part or one that is not a PNG gives a null image, whose height of 0 must not
        // reach the division below.
        ASSERT_FALSE(picture.isNull());
        EXPECT_NEAR(double(picture.width()) / picture.height(), 595.0 / 842.0, 0.01);
        // The text is in the boxes only: the page of text alone gives a blank picture.
        if (slide == 2) {
            const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
            int darkest = 255;
            for (int y = 0; y < gray.height(); ++y)
                for (int x = 0; x < gray.width(); ++x)
                    darkest = std::min(darkest, qGray(gray.pixel(x, y)));
            // 255 is pure white, so even the faint edge of one letter left in the picture would
            // fail this.
            EXPECT_EQ(darkest, 255);
        }
    }
}

TEST_F(OfficeConvertTest, CommandLine) {
    const QString tool = QStringLiteral(LEKTO_BINARY_DIR "/tools/lekto-pdf");
    const QString prose =
        pdf_fixture::write(dir.filePath("prose.pdf"), {pdf_fixture::textPage({"Just a line."})});
    struct Case {
        QStringList args;
        int exitCode;
        QString output;
    };
    // The first case takes the format from the file extension; "b.bin" tells nothing, so --format
    // names it. The third has no table to convert and must end with exit code 1. The a.xlsx of the
    // first case is read again after the loop.
    const QList<Case> cases = {
        {{"convert", report, dir.filePath("a.xlsx")}, 0, dir.filePath("a.xlsx")},
        {{"convert", report, dir.filePath("b.bin"), "--format", "pptx"}, 0, dir.filePath("b.bin")},
        {{"convert", prose, dir.filePath("none.xlsx")}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(' ')));
        QProcess process;
        process.start(tool, c.args);
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), c.exitCode) << process.readAllStandardError().constData();
        if (!c.output.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(c.output));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("none.xlsx")));
    // Without a language setting the tool speaks English, its sheet names too.
    EXPECT_EQ(readWorkbook(dir.filePath("a.xlsx")).keys(), (QStringList{"Page 1", "Page 3"}));
}

// Without the spreadsheet module, or with a broken one, the tool stops with the file it looked
// for and writes no workbook; it does not crash.
TEST_F(OfficeConvertTest, AFaultySpreadsheetModuleIsReportedWithItsFile) {
    for (const ModuleFault fault : {ModuleFault::missing, ModuleFault::broken}) {
        SCOPED_TRACE(faultName(fault));
        // A new folder for each fault, so nothing from the round before can stand in for the
        // module.
        QTemporaryDir folder;
        const LoneProgram lone = loneProgram(QStringLiteral(LEKTO_BINARY_DIR "/tools/lekto-pdf"),
                                             folder.path(), QStringLiteral("lekto_xlsx"), fault);
        const QString book = dir.filePath(QStringLiteral("%1.xlsx").arg(faultName(fault)));
        const auto [exitCode, err] = runLone(lone, {"convert", report, book});
        EXPECT_EQ(exitCode, 1) << err.toStdString();
        EXPECT_TRUE(err.contains(lone.module)) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(book));
    }
}

} // namespace
