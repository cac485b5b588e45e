/*
 * Checks the merging of two changed copies, ours and theirs, of a common base archive. Each case
 * is written in a short text form that archive turns into objects and describe turns back into
 * text, so results are compared as strings. Additions from both sides stay, a removal made by one
 * side is carried out, and a changed item counts as the old one removed and a new one added. Items
 * are matched by value, yet those that ours already holds must remain the same objects.
 */
#include "domain/models/archive_merge.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Archives written as "1: s1 m2; 3: s4": per page its items in order, "sN" a stroke and "mN" a
// marker whose value is told by N. The same name is the same value, made as a new object.
StrokePtr stroke(int page, int n) {
    // The number n goes into the points and the colour, so strokes with different numbers differ
    // in value. describe reads it back from the first x.
    return std::make_shared<Stroke>(QList<QPointF>{{double(n), 1}, {double(n), 2}}, page,
                                    Paint{0xff000000u + QRgb(n), PaintingStyle::stroke, 2.0f},
                                    std::make_shared<Pen>());
}

MarkerPtr marker(int page, int n) {
    auto m = std::make_shared<Marker>();
    // A fixed time, because two markers made from the same page and number must be equal.
    m->timestamp = DateTime::fromQDateTime(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    m->paint = {0x80ffff00u, PaintingStyle::fill, 0.0f};
    m->pageNumber = page;
    m->points = {{double(n), 700}, {double(n) + 50, 688}};
    m->tool = std::make_shared<HighlightMarkerTool>();
    return m;
}

Archive archive(const QString& text) {
    Archive a = Archive::create();
    // Empty parts are skipped, so an empty text gives an archive without pages.
    for (const QString& pageText : text.split(';', Qt::SkipEmptyParts)) {
        const int page = pageText.section(':', 0, 0).trimmed().toInt();
        for (const QString& name : pageText.section(':', 1).split(' ', Qt::SkipEmptyParts)) {
            const int n = name.mid(1).toInt();
            if (name[0] == 's')
                a.strokes.append(page, stroke(page, n));
            else
                a.markers.append(page, marker(page, n));
        }
    }
    return a;
}

// The archive written back in the same form, markers before strokes on each page.
QString describe(const Archive& a) {
    // The map sorts by page number, so the result does not depend on the order in which pages were
    // added. A page without items gets no entry, as PageEmptiedHere expects.
    QMap<int, QStringList> pages;
    for (const auto& [page, items] : a.markers)
        for (const MarkerPtr& m : items)
            pages[page] << QStringLiteral("m%1").arg(int(m->points[0].x()));
    for (const auto& [page, items] : a.strokes)
        for (const StrokePtr& s : items)
            pages[page] << QStringLiteral("s%1").arg(int(s->points[0].x()));
    QStringList out;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it)
        out << QStringLiteral("%1: %2").arg(it.key()).arg(it.value().join(' '));
    return out.join(QStringLiteral("; "));
}

struct MergeCase {
    const char* name;
    const char* base;
    const char* ours;
    const char* theirs;
    const char* merged;
};

// Equal items are counted, not merged into one: with two s1 in the base, three in ours and one in
// theirs, one was added and one removed, and two remain.
const MergeCase kCases[] = {
    {"AddedHere", "1: s1", "1: s1 s2", "1: s1", "1: s1 s2"},
    {"AddedThere", "1: s1", "1: s1", "1: s1 s2", "1: s1 s2"},
    {"AddedOnBothSides", "1: s1", "1: s1 s2", "1: s1 s3", "1: s1 s2 s3"},
    {"BothAddedTheSameItem", "", "1: s1 m1", "1: s1 m1", "1: m1 s1"},
    {"RemovedHere", "1: s1 s2", "1: s1", "1: s1 s2", "1: s1"},
    {"RemovedThere", "1: m1 m2", "1: m1 m2", "1: m2", "1: m2"},
    {"RemovedOnBothSides", "1: s1 s2", "1: s2", "1: s2", "1: s2"},
    {"RemovedHereChangedThere", "1: s1", "", "1: s9", "1: s9"},
    {"RemovedThereChangedHere", "1: m1 s1", "1: m9 s1", "1: s1", "1: m9 s1"},
    {"ChangedOnBothSidesKeepsBoth", "1: s1", "1: s8", "1: s9", "1: s8 s9"},
    {"NewPageThere", "1: s1", "1: s1", "1: s1; 4: m4", "1: s1; 4: m4"},
    {"PageEmptiedHere", "2: s2", "", "2: s2", ""},
    {"MarkersAndStrokesOnSeveralPages", "1: m1 s1; 2: s2", "1: m1 m2 s1", "1: m1; 2: s2 s3; 3: m3",
     "1: m1 m2; 2: s3; 3: m3"},
    {"EqualItemsCountedOneByOne", "1: s1 s1", "1: s1 s1 s1", "1: s1", "1: s1 s1"},
};

class ArchiveMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(ArchiveMerge, KeepsEveryAdditionAndOneSidedRemoval) {
    const MergeCase& c = GetParam();
    const Archive ours = archive(QString::fromLatin1(c.ours));
    const Archive merged = mergeArchives(archive(QString::fromLatin1(c.base)), ours,
                                         archive(QString::fromLatin1(c.theirs)));
    EXPECT_EQ(describe(merged), QString::fromLatin1(c.merged));
    // What stays of ours is ours: the history and the views hold those very objects.
    for (const auto& [page, items] : merged.strokes)
        for (const StrokePtr& s : items) {
            // The list is null when ours does not have the page, hence the test of mine before it
            // is searched.
            const QList<StrokePtr>* mine = ours.strokes.list(page);
            const bool oursHasValue =
                mine && std::any_of(mine->begin(), mine->end(),
                                    [&](const StrokePtr& o) { return o->points == s->points; });
            if (oursHasValue) {
                // contains compares the shared pointers themselves, so an equal copy taken from
                // theirs would fail here.
                EXPECT_TRUE(mine->contains(s)) << "page " << page;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveMerge, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MergeCase>& test) {
                             return std::string(test.param.name);
                         });

// A stroke read back from the file carries the time of reading: it is still the same stroke.
TEST(ArchiveMergeValues, StrokesReadBackFromTheFileEqualTheirOriginals) {
    const Archive base = archive(QStringLiteral("1: s1 m1"));
    Archive ours = Archive::fromText(base.toText());
    ours.strokes.list(1)->first()->timestamp += 5000;
    const Archive theirs = archive(QStringLiteral("1: s1 m1 s2"));
    // mergeInto puts the result into ours, which is therefore the archive described below.
    mergeInto(base, ours, theirs);
    EXPECT_EQ(describe(ours), QStringLiteral("1: m1 s1 s2"));
}

} // namespace
