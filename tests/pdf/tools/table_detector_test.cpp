/*
 * Checks that tables are found in word positions alone, with no PDF involved. Each case gives
 * lines of text, drawn rules and the cells expected from them. The lines become word boxes through
 * a small layout helper, the detector takes those boxes together with the rules, and its tables
 * are compared cell by cell and then checked for vertical order. Cases with an empty expected list
 * assert that nothing is reported.
 */
#include "pdf/tools/detail/table_detector.h"

#include <gtest/gtest.h>

using pdftools::detail::Table;
using pdftools::detail::TableDetector;
using pdftools::detail::WordBox;

namespace {

// Words of 10-point text: each line is a list of (x, text) with 6 points per character, lines
// 14 points apart from y = 100. Two words of one cell are written as one string with a space.
struct Line {
    QList<std::pair<double, QString>> words;
    double dy = 0; // a baseline a little off the line's own
};

QList<WordBox> layout(const QList<Line>& lines, double lineGap = 14) {
    QList<WordBox> words;
    for (int i = 0; i < lines.size(); ++i) {
        const double top = 100 + i * lineGap + lines[i].dy;
        for (const auto& [x, text] : lines[i].words) {
            double left = x;
            // "New York" at x = 72 becomes "New" from 72 to 90 and "York" from 93 to 117, so the
            // detector itself has to join them into one cell by their 3-point gap.
            for (const QString& word : text.split(QLatin1Char(' '))) {
                words.append({QRectF(left, top, 6.0 * word.size(), 11), word});
                left += 6.0 * word.size() + 3; // a space between words
            }
        }
    }
    return words;
}

struct DetectorCase {
    const char* name;
    QList<Line> lines;
    QList<QLineF> rulings;
    // Nested as tables, rows, cells; a missing cell is expected as an empty string, so that later
    // cells keep their column.
    QList<QList<QStringList>> tables; // expected, top to bottom
    double lineGap = 14;
};

// GoogleTest picks this up by argument lookup and shows the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const DetectorCase& c, std::ostream* os) {
    *os << c.name;
}

const QList<Line> kPrices = {
    {{{72, "Item"}, {200, "Count"}, {300, "Price"}}},
    {{{72, "Apples"}, {200, "12"}, {300, "1.50"}}},
    {{{72, "Pears"}, {200, "7"}, {300, "2.25"}}},
};
const QList<QStringList> kPriceCells = {
    {"Item", "Count", "Price"}, {"Apples", "12", "1.50"}, {"Pears", "7", "2.25"}};
// Its 13 words run from x = 72 to 420 with gaps of only 3 points, which covers the places where
// the columns of kPrices start.
const Line kParagraph = {
    {{72, "Prose runs across the whole width of the page and past every gap"}}};

QList<Line> concat(QList<QList<Line>> parts) {
    QList<Line> all;
    for (const QList<Line>& part : parts)
        all += part;
    return all;
}

// Built from the constants above, which must stay defined earlier in this file because they are
// initialized in order. Rule coordinates depend on the layout: "Code" ends at 72 + 4 * 6 = 96 and
// "Name" starts at 99, so the rule at 97 lies in a gap no wider than a space. With a line gap of
// 40 the rows start at 100, 140 and 180, and the rules at 128 and 168 fall between them.
const DetectorCase kCases[] = {
    {"PlainGrid", kPrices, {}, {kPriceCells}},
    {"WordsOfOneCellStayTogether",
     {{{{72, "City"}, {200, "Country"}, {300, "People"}}},
      {{{72, "New York"}, {200, "United States"}, {300, "8336817"}}},
      {{{72, "Rio de Janeiro"}, {200, "Brazil"}, {300, "6748000"}}}},
     {},
     {{{"City", "Country", "People"},
       {"New York", "United States", "8336817"},
       {"Rio de Janeiro", "Brazil", "6748000"}}}},
    {"EmptyCellKeepsItsColumn",
     {kPrices[0], {{{72, "Plums"}, {300, "3.00"}}}, kPrices[1], kPrices[2]},
     {},
     {{kPriceCells[0], {"Plums", "", "3.00"}, kPriceCells[1], kPriceCells[2]}}},
    {"BaselinesOffByAPointAreOneRow",
     {kPrices[0], {{{72, "Apples"}, {200, "12"}, {300, "1.50"}}, 1.5}, kPrices[2]},
     {},
     {kPriceCells}},
    {"ProseIsNoTable", {kParagraph, kParagraph, kParagraph, kParagraph}, {}, {}},
    {"HeadingAndProseAroundATableAreLeftOut",
     concat({{{{{72, "Prices"}}}}, kPrices, {kParagraph, kParagraph}}),
     {},
     {kPriceCells}},
    {"ProseBetweenTwoTablesSeparatesThem",
     concat({kPrices, {kParagraph}, kPrices}),
     {},
     {kPriceCells, kPriceCells}},
    {"TwoColumnsWithoutRulesAreNumberedLines",
     {{{{72, "1"}, {120, "first line of code"}}},
      {{{72, "2"}, {120, "second line"}}},
      {{{72, "3"}, {120, "third"}}}},
     {},
     {}},
    {"RulesMakeTwoColumnsATable",
     {{{{72, "Key"}, {200, "Value"}}}, {{{72, "alpha"}, {200, "1"}}}, {{{72, "beta"}, {200, "2"}}}},
     {QLineF(70, 98, 260, 98), QLineF(70, 140, 260, 140), QLineF(190, 98, 190, 140)},
     {{{"Key", "Value"}, {"alpha", "1"}, {"beta", "2"}}}},
    // Cells that nearly touch are told apart by the rule drawn between them.
    {"VerticalRuleDividesTouchingCells",
     {{{{72, "Code"}, {99, "Name"}, {200, "Rate"}}},
      {{{72, "AB"}, {99, "Alpha"}, {200, "3"}}},
      {{{72, "CD"}, {99, "Gamma"}, {200, "4"}}}},
     {QLineF(97, 98, 97, 140)},
     {{{"Code", "Name", "Rate"}, {"AB", "Alpha", "3"}, {"CD", "Gamma", "4"}}}},
    // Ruled rows stand further apart than lines of text do.
    {"RuledRowsFarApart",
     kPrices,
     {QLineF(70, 128, 360, 128), QLineF(70, 168, 360, 168)},
     {kPriceCells},
     40},
    {"UnruledRowsFarApartAreSeparateLines", kPrices, {}, {}, 40},
};

class TableDetectorTest : public testing::TestWithParam<DetectorCase> {};

TEST_P(TableDetectorTest, FindsTheTables) {
    const DetectorCase& c = GetParam();
    const QList<Table> tables = TableDetector(layout(c.lines, c.lineGap), c.rulings).tables();
    // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(tables.size(), c.tables.size());
    for (int i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tables[i].rows, c.tables[i]);
        EXPECT_FALSE(tables[i].bounds.isEmpty());
    }
    // Tables come from top to bottom.
    for (int i = 1; i < tables.size(); ++i)
        EXPECT_LT(tables[i - 1].bounds.bottom(), tables[i].bounds.top());
}

INSTANTIATE_TEST_SUITE_P(Layouts, TableDetectorTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
