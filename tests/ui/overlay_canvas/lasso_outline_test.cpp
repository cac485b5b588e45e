/*
 * Tests which strokes a lasso picks up, with QPainterPath::contains as the reference. A table
 * pairs outlines with strokes and the expected answer for each stroke. The parameterized test
 * first feeds an outline to a LassoSelection point by point and checks the strokes it selects,
 * then rebuilds the outline as a closed path under both fill rules and counts the probe points
 * where LassoOutline and the path disagree. A last test covers an outline drawn twice, where the
 * two rules give opposite answers.
 */
#include "ui/overlay_canvas/vm/lasso_outline.h"
#include "ui/overlay_canvas/vm/lasso_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

StrokePtr pen(QList<QPointF> points) {
    return std::make_shared<Stroke>(
        std::move(points), 1, Paint{0xFF2196F3, PaintingStyle::stroke, 2}, std::make_shared<Pen>());
}

// The first corner is not repeated, so whoever uses the list must close it. The corners run in one
// fixed direction, so two squares appended to each other wind the same way.
QList<QPointF> square(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A "C" open to the right: its notch (x 200..400, y 200..300) is inside the bounds, outside it.
QList<QPointF> letterC() {
    return {{100, 100}, {400, 100}, {400, 200}, {200, 200},
            {200, 300}, {400, 300}, {400, 400}, {100, 400}};
}

QList<QPointF> circle(QPointF centre, double radius, int count) {
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        points << centre + radius * QPointF(std::cos(a), std::sin(a));
    }
    return points;
}

// `count` points in the C's notch, wiggling, and `last` at the end.
QList<QPointF> inTheNotch(int count, std::optional<QPointF> last = std::nullopt) {
    QList<QPointF> points;
    points.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        // Keeps x in 210..390 and y in 210..290, ten units clear of the notch's edges. The points
        // lie within the C's bounds, so a bounds check alone cannot reject them.
        points << QPointF(210 + 180 * t, 250 + 40 * std::sin(t * 200));
    }
    if (last)
        points << *last;
    return points;
}

struct Caught {
    StrokePtr stroke;
    bool selected;
};

struct OutlineCase {
    const char* name;
    QList<QPointF> outline; // as the pointer went, in page units
    // A function, so the million-point strokes are built when their test runs and not while the
    // table is initialised.
    std::function<QList<Caught>()> strokes;
};

const OutlineCase kCases[] = {
    {"inside", square(100, 100, 300, 300),
     [] {
         return QList<Caught>{{pen({{150, 150}, {160, 170}}), true}};
     }},
    {"outside", square(100, 100, 300, 300),
     [] {
         return QList<Caught>{{pen({{350, 150}, {360, 170}}), false}, {pen({{50, 50}}), false}};
     }},
    {"crossing the outline", square(100, 100, 300, 300),
     [] {
         return QList<Caught>{{pen({{50, 200}, {150, 200}, {350, 200}}), true},
                              // Its line crosses the square, but no point of it is inside.
                              {pen({{50, 200}, {350, 210}}), false}};
     }},
    {"on the outline's edges and corners", square(100, 100, 300, 300),
     [] {
         // Left and top edges count as inside, right and bottom ones do not: (100, 200) is caught,
         // (300, 200) is not.
         return QList<Caught>{{pen({{100, 100}}), true}, {pen({{300, 300}}), false},
                              {pen({{100, 200}}), true}, {pen({{300, 200}}), false},
                              {pen({{200, 100}}), true}, {pen({{200, 300}}), false}};
     }},
    {"in the notch of a concave outline", letterC(),
     [] {
         return QList<Caught>{{pen(inTheNotch(1000)), false},
                              {pen({{150, 250}, {300, 250}}), true}};
     }},
    {"crossing itself",
     {{0, 0}, {60, 60}, {60, 0}, {0, 60}},
     [] {
         // The diagonals cross at (30, 30), leaving a triangle on the left and one on the right;
         // (30, 5) lies above the crossing, in neither.
         return QList<Caught>{
             {pen({{55, 30}}), true}, {pen({{5, 30}}), true}, {pen({{30, 5}}), false}};
     }},
    {"a long round outline", circle({300, 300}, 200, 5000),
     [] {
         // (155, 155) is about 205 from the centre, just beyond the radius of 200 but within the
         // bounds.
         return QList<Caught>{
             {pen({{300, 300}}), true}, {pen({{155, 155}}), false}, {pen({{480, 300}}), true}};
     }},
    {"an outline without width",
     {{100, 100}, {100, 300}},
     [] {
         return QList<Caught>{{pen({{100, 200}}), false}};
     }},
    {"a million-point stroke", letterC(),
     [] {
         // The strokes differ only in the final point, (150, 390), which is inside the C, so the
         // answer depends on testing right to the end.
         return QList<Caught>{{pen(inTheNotch(1'000'000)), false},
                              {pen(inTheNotch(1'000'000, QPointF(150, 390))), true}};
     }},
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

class LassoOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

QPainterPath closedPath(const QList<QPointF>& outline, Qt::FillRule rule) {
    QPainterPath path(outline.first());
    path.setFillRule(rule);
    for (const QPointF& p : outline.mid(1))
        path.lineTo(p);
    path.closeSubpath();
    return path;
}

// The selection the lasso makes, and the outline's answer for every point of the strokes, of its
// own corners and edges and of a grid over its bounds, are those of QPainterPath::contains.
TEST_P(LassoOutlineTest, SelectsWhatThePathContains) {
    const OutlineCase& c = GetParam();
    // Called once and kept: each call makes new strokes, and the selection is checked by pointer.
    const QList<Caught> strokes = c.strokes();
    LassoSelection selection;
    selection.startLassoPath(c.outline.first());
    for (const QPointF& p : c.outline.mid(1))
        selection.updateLassoPath(p);
    selection.updateLassoPath(c.outline.first());
    QList<StrokePtr> page;
    for (const Caught& s : strokes)
        page << s.stroke;
    selection.handleLassoEnd(page);
    for (qsizetype i = 0; i < strokes.size(); ++i)
        EXPECT_EQ(selection.selectedStrokes.contains(strokes[i].stroke), strokes[i].selected)
            << "stroke " << i;

    for (const Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill}) {
        SCOPED_TRACE(rule == Qt::WindingFill ? "winding" : "odd-even");
        const QPainterPath path = closedPath(c.outline, rule);
        const LassoOutline outline(path);
        QList<QPointF> probes;
        for (const Caught& s : strokes)
            probes << s.stroke->points;
        // Takes each corner and the middle of the edge after it; the modulo wraps round to the
        // closing edge.
        for (qsizetype i = 0; i < c.outline.size(); ++i)
            probes << c.outline[i] << (c.outline[i] + c.outline[(i + 1) % c.outline.size()]) / 2;
        // The margin also keeps the grid steps above zero: the outline without width would
        // otherwise give an x step of 0 and an endless loop.
        const QRectF bounds = path.boundingRect().adjusted(-5, -5, 5, 5);
        for (double y = bounds.top(); y <= bounds.bottom(); y += bounds.height() / 97)
            for (double x = bounds.left(); x <= bounds.right(); x += bounds.width() / 89)
                probes << QPointF(x, y);
        qsizetype differing = 0;
        for (const QPointF& p : probes)
            differing += outline.contains(p) != path.contains(p) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "of " << probes.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LassoOutlineTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) {
                             // gtest accepts only letters, digits and underscores here, and names
                             // must stay distinct after the replacement.
                             std::string name = test.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// An outline drawn twice round: inside by the winding rule, outside by the odd-even one.
TEST(LassoOutlineFillRuleTest, FollowsThePathsFillRule) {
    QList<QPointF> twice = square(0, 0, 100, 100);
    // Both rounds run the same way, so the centre has winding number 2, which is non-zero yet
    // even.
    twice += square(0, 0, 100, 100);
    EXPECT_TRUE(LassoOutline(closedPath(twice, Qt::WindingFill)).contains({50, 50}));
    EXPECT_FALSE(LassoOutline(closedPath(twice, Qt::OddEvenFill)).contains({50, 50}));
}

} // namespace
