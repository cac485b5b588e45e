#include "pdf/pdf_fixture.h"
#include "support/file_helpers.h"

#include "pdf/pdf_document.h"
#include "pdf/tools/pdf_tools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An outline item as written into a file: its title and the object numbers its links name
// (0: none). Object 1 is the catalog, 2 the page tree, 3 the page, 4 the outline root; items are
// numbered from 5 in the order given.
struct Item {
    const char* title;
    int next = 0;
    int first = 0;
};

struct OutlineCase {
    const char* name;
    QList<Item> items;
    QString shape; // the outline merged under the file's own entry, as "One(Two),Three"
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray ref(int num) {
    return QByteArray::number(num) + " 0 R";
}

QByteArray fileWith(const QList<Item>& items) {
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Type /Outlines /First 5 0 R /Last " + ref(4 + int(items.size())) + " /Count " +
            QByteArray::number(items.size()) + " >>",
    };
    for (const Item& item : items) {
        QByteArray dict = "<< /Title (" + QByteArray(item.title) + ") /Parent 4 0 R";
        if (item.next)
            dict += " /Next " + ref(item.next);
        if (item.first)
            dict += " /First " + ref(item.first);
        objects.append(dict + " /Dest [3 0 R /Fit] >>");
    }
    return pdf_fixture::fromObjects(objects);
}

QString shapeOf(const QList<PdfOutlineNode>& nodes) {
    QStringList parts;
    for (const PdfOutlineNode& node : nodes)
        parts.append(node.children.isEmpty() ? node.title
                                             : node.title + '(' + shapeOf(node.children) + ')');
    return parts.join(',');
}

QList<Item> longChain(int count) {
    QList<Item> items;
    for (int i = 0; i < count; ++i)
        items.append({"x", i + 1 < count ? 6 + i : 0});
    return items;
}

class MergeOutlineTest : public testing::TestWithParam<OutlineCase> {};

// A broken outline whose links run in a circle is merged with each item once, not copied round
// and round until a budget of a million items runs out.
TEST_P(MergeOutlineTest, CopiesEachItemOnce) {
    QTemporaryDir dir;
    const QString input = dir.filePath("in.pdf");
    ASSERT_TRUE(file_helpers::write(input, fileWith(GetParam().items)));
    pdftools::merge({input, input}, {dir.filePath("out.pdf")});

    const QList<PdfOutlineNode> outline = PdfDocument::open(dir.filePath("out.pdf"))->outline();
    ASSERT_EQ(outline.size(), 2);
    for (const PdfOutlineNode& file : outline) {
        EXPECT_EQ(file.title, "in");
        EXPECT_EQ(shapeOf(file.children), GetParam().shape);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, MergeOutlineTest,
    testing::Values(OutlineCase{"plain", {{"One", 6}, {"Two", 0, 7}, {"Three"}}, "One,Two(Three)"},
                    OutlineCase{"next_loops_back", {{"One", 6}, {"Two", 5}}, "One,Two"},
                    OutlineCase{"own_next", {{"One", 5}}, "One"},
                    OutlineCase{
                        "child_holds_its_parent", {{"One", 0, 6}, {"Two", 0, 5}}, "One(Two)"},
                    OutlineCase{"next_is_a_child", {{"One", 6, 6}, {"Two"}}, "One(Two)"},
                    OutlineCase{"long_chain", longChain(300), QStringList(300, "x").join(',')}),
    [](const testing::TestParamInfo<OutlineCase>& test) { return std::string(test.param.name); });

} // namespace
