#include "ui/overlay_canvas/stroke_image.h"

#include "support/file_helpers.h"
#include "ui/overlay_canvas/canvas_painter.h"
#include "ui/overlay_canvas/drawing_document.h"
#include "ui/overlay_canvas/vm/lasso_handler.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

constexpr QSizeF kPage(612, 792);
constexpr double kScale = 1.5;
const QSizeF kView = kPage * kScale;

StrokePtr pen(QList<QPointF> points, QRgb color = 0xFF2196F3, float width = 2) {
    return std::make_shared<Stroke>(
        std::move(points), 1, Paint{color, PaintingStyle::stroke, width}, std::make_shared<Pen>());
}

// A page as heavy as a busy hand makes it: 1 000 wiggles of 100 points in rows that cross each
// other, 100 000 points in all.
QList<StrokePtr> busyPage() {
    QList<StrokePtr> strokes;
    for (int i = 0; i < 1000; ++i) {
        QList<QPointF> points;
        for (int k = 0; k < 100; ++k) {
            const double t = (k + i * 7) * 0.37;
            points << QPointF(40 + std::fmod(i * 53.0 + k * 3.1, 530) + 8 * std::sin(t),
                              40 + std::fmod(i * 29.0, 700) + 10 * std::cos(t * 1.3));
        }
        strokes << pen(points, i % 2 ? 0xFF2196F3 : 0xC0E91E63);
    }
    return strokes;
}

// The image as the overlay shows it: drawn whole into a view-sized picture once it is there.
struct Shown {
    explicit Shown(QSizeF pageSize = kPage)
        : image(pageSize, [this] { ++arrivals; }) {}

    // Updates, then waits for any drawing a worker took on, until the image is current.
    void bringTo(const QList<StrokePtr>& strokes) {
        for (;;) {
            image.update(strokes, kView, QRect(QPoint(), kView.toSize()), 1.0);
            if (!image.isBuilding())
                return;
            const int before = arrivals;
            ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals > before; }, 60000));
        }
    }
    QImage picture() const {
        QImage out(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        image.draw(p, out.rect(), kView);
        return out;
    }

    int arrivals = 0;
    StrokeImage image;
};

// Every stroke drawn from its own points onto a clean picture: what the image must look like.
QImage drawnWhole(const QList<StrokePtr>& strokes) {
    QImage out(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    for (const StrokePtr& s : strokes)
        s->draw(p);
    return out;
}

// Pixels that differ by more than `tolerance` in a channel (antialiasing rounding by default).
int differingPixels(const QImage& a, const QImage& b, int tolerance = 3) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(pa[x]) - qRed(pb[x])) > tolerance ||
                std::abs(qGreen(pa[x]) - qGreen(pb[x])) > tolerance ||
                std::abs(qBlue(pa[x]) - qBlue(pb[x])) > tolerance ||
                std::abs(qAlpha(pa[x]) - qAlpha(pb[x])) > tolerance)
                ++count;
    }
    return count;
}

struct Edit {
    const char* name;
    std::function<void(QList<StrokePtr>&, StrokeImage&)> apply;
};

class StrokeImageEditTest : public ::testing::TestWithParam<Edit> {};

// After each kind of edit on a page of 100 000 points, the image (redrawn only where the edit
// was) is the page drawn whole from the strokes that are left.
TEST_P(StrokeImageEditTest, BusyPageAfterTheEditLooksDrawnWhole) {
    QList<StrokePtr> strokes = busyPage();
    Shown shown;
    shown.bringTo(strokes);
    ASSERT_EQ(differingPixels(shown.picture(), drawnWhole(strokes)), 0);
    GetParam().apply(strokes, shown.image);
    shown.bringTo(strokes);
    const QImage expected = drawnWhole(strokes);
    EXPECT_EQ(differingPixels(shown.picture(), expected), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, StrokeImageEditTest,
    ::testing::Values(
        Edit{"erase", [](QList<StrokePtr>& s, StrokeImage&) { s.removeAt(500); }},
        Edit{"eraseMany",
             [](QList<StrokePtr>& s, StrokeImage&) {
                 for (int i = 0; i < 40; ++i)
                     s.removeAt(300 + i * 3);
             }},
        Edit{"add",
             [](QList<StrokePtr>& s, StrokeImage&) {
                 s << pen({{50, 50}, {300, 320}, {560, 80}}, 0xFF00AA00, 5);
             }},
        // A move changes the points in place and says so, as the lasso does when it ends.
        Edit{"moveInPlace",
             [](QList<StrokePtr>& s, StrokeImage& image) {
                 for (QPointF& p : s[420]->points)
                     p += QPointF(35, -20);
                 image.invalidate();
             }},
        // Undo puts an erased stroke back in its old place in the list.
        Edit{"reinsertInTheMiddle",
             [](QList<StrokePtr>& s, StrokeImage&) {
                 const StrokePtr back = s.takeAt(10);
                 s.insert(700, back);
             }}),
    [](const ::testing::TestParamInfo<Edit>& test) { return test.param.name; });

// A stroke of a million points is drawn on a worker: nothing is waited for on the first update,
// and the image that then arrives shows the stroke; its stored points stay as they were.
TEST(StrokeImageTest, MillionPointStrokeArrivesFromAWorkerWithItsPixels) {
    QList<QPointF> points;
    points.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        const double t = i / 1e6;
        points << QPointF(100 + 400 * t, 300 + 60 * std::sin(t * 6 * M_PI));
    }
    const StrokePtr stroke = pen(points, 0xFFFF0000, 6);
    Shown shown;
    shown.image.update({stroke}, kView, QRect(QPoint(), kView.toSize()), 1.0);
    EXPECT_TRUE(shown.image.isBuilding());
    EXPECT_EQ(shown.picture().pixelColor((points[500'000] * kScale).toPoint()).alpha(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.arrivals > 0; }, 60000));
    shown.bringTo({stroke});
    const QImage picture = shown.picture();
    for (qsizetype i = 0; i < points.size(); i += 50'000) {
        SCOPED_TRACE(i);
        const QColor c = picture.pixelColor((points[i] * kScale).toPoint());
        EXPECT_GT(c.alpha(), 200);
        EXPECT_GT(c.red(), 200);
        EXPECT_LT(c.green(), 60);
    }
    EXPECT_EQ(picture.pixelColor(QPoint(30, 30)).alpha(), 0);
    EXPECT_EQ(stroke->points, points);
}

// A long line drawn in pieces shows no gap where they meet: nowhere less ink than the line
// drawn as one path, and more only on the rim of a joint (a few pixels), where two antialiased
// ends overlap.
// A translucent line is drawn as one path (pieces would overlap darker at each joint).
TEST(StrokeImageTest, LongLineDrawnInPiecesLooksLikeOnePath) {
    QList<QPointF> spiral;
    for (int i = 0; i < 3000; ++i) {
        const double a = i * 0.02;
        spiral << QPointF(306 + (40 + i * 0.08) * std::cos(a), 396 + (40 + i * 0.08) * std::sin(a));
    }
    const int joints = 3000 / 200;
    for (QRgb color : {0xFFFF0000u, 0x80FF0000u}) {
        SCOPED_TRACE(color);
        const StrokePtr stroke = pen(spiral, color, 4);
        QImage pieces(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
        pieces.fill(Qt::transparent);
        {
            QPainter p(&pieces);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(kScale, kScale);
            drawStrokeAtZoom(p, *stroke, kScale);
        }
        const QImage whole = drawnWhole({stroke});
        int lighter = 0, darker = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const int d = qAlpha(pieces.pixel(x, y)) - qAlpha(whole.pixel(x, y));
                lighter += d < -3 ? 1 : 0;
                darker += d > 3 ? 1 : 0;
            }
        EXPECT_EQ(lighter, 0);
        EXPECT_LE(darker, qAlpha(color) == 255 ? 8 * joints : 0);
    }
}

// A new zoom on a heavy page ends with the page drawn whole at that zoom, not the former image.
TEST(StrokeImageTest, NewZoomWhileDrawingEndsWithTheImageOfTheNewZoom) {
    const QList<StrokePtr> strokes = busyPage();
    Shown shown;
    shown.bringTo(strokes);
    const QSizeF larger = kView * 1.2;
    shown.image.update(strokes, larger, QRect(QPoint(), larger.toSize()), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.image.isBuilding(); }, 60000));
    QImage out(larger.toSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        shown.image.draw(p, out.rect(), larger);
    }
    QImage expected(larger.toSize(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kScale * 1.2, kScale * 1.2);
        for (const StrokePtr& s : strokes)
            s->draw(p);
    }
    EXPECT_EQ(differingPixels(out, expected), 0);
}

// ---- the lasso's own layer ------------------------------------------------------------------

// What a page painter shows, painted whole once.
QImage paintedOnce(CanvasPainter& painter, const QList<StrokePtr>& strokes,
                   const ToolHandler* handler) {
    QImage out(kView.toSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const QRect all(QPoint(), kView.toSize());
    painter.paint(p, strokes, handler, kView, all, all, 1.0);
    return out;
}

// Paints until nothing is drawn off the UI thread any more; `each` sees every picture shown.
QImage paintedSettled(CanvasPainter& painter, const int& arrivals, const QList<StrokePtr>& strokes,
                      const ToolHandler* handler,
                      const std::function<void(const QImage&)>& each = {}) {
    for (;;) {
        const int before = arrivals;
        const QImage shown = paintedOnce(painter, strokes, handler);
        if (each)
            each(shown);
        if (!painter.isBuilding())
            return shown;
        EXPECT_TRUE(QTest::qWaitFor([&] { return arrivals > before; }, 60000));
    }
}

// The picture with the lasso's frame and handles (and a margin round them) cleared, in both.
QImage withoutFrame(QImage image, const QRectF& frame) {
    const QRectF view(frame.topLeft() * kScale, frame.bottomRight() * kScale);
    const double reach = 10;
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    QPainterPath ring;
    ring.addRect(view.adjusted(-reach, -reach, reach, reach));
    ring.addRect(view.adjusted(reach, reach, -reach, -reach));
    p.fillPath(ring, Qt::transparent);
    const double top = (frame.top() - LassoSelection::kRotateHandleOffset) * kScale;
    p.fillRect(QRectF(view.center().x() - reach, top - reach, 2 * reach, view.top() - top + reach),
               Qt::transparent);
    return image;
}

struct HeldCase {
    const char* name;
    int pointsPerStroke;
    // The drag (page units) given the frame of the selection; none for the selection alone.
    std::function<QList<QPointF>(const QRectF& frame)> transform;
    bool moves = false;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

class LassoLayerTest : public ::testing::TestWithParam<HeldCase> {
protected:
    void SetUp() override { file_helpers::freshDocumentsDir(); }
};

// Ten wiggles of a group selected with the lasso and transformed: once the selection's own image
// is there, the page shows the strokes as the page's image draws them where they are now. A move
// shows them at their new place at every paint, while the moved image is drawn again.
TEST_P(LassoLayerTest, SelectionLooksLikeTheStrokesDrawnWithThePage) {
    const HeldCase& c = GetParam();
    drawing_test::Document doc;
    for (int i = 0; i < 10; ++i) {
        QList<QPointF> points;
        for (int k = 0; k < c.pointsPerStroke; ++k) {
            const double t = double(k) / c.pointsPerStroke;
            points << QPointF(140 + 160 * t + 6 * std::sin(k * 0.7 + i),
                              160 + i * 12 + 8 * std::cos(k * 0.9 + i * 2));
        }
        doc.marker.addStroke(pen(points, i % 2 ? 0xFF2196F3 : 0xC0E91E63, 3), 1);
    }
    doc.drawing.switchTool(ToolType::lasso);
    auto& lasso = *static_cast<LassoHandler*>(doc.manager().currentHandler());
    QList<QPointF> outline;
    for (QPointF p : {QPointF(110, 130), QPointF(330, 130), QPointF(330, 320), QPointF(110, 320),
                      QPointF(110, 131)})
        outline << p * kScale;
    doc.drag(1, kScale, outline);
    ASSERT_EQ(lasso.selection().selectedStrokes.size(), 10);

    int arrivals = 0;
    CanvasPainter painter(1, kPage, [&] { ++arrivals; });
    paintedSettled(painter, arrivals, doc.strokes(1), &lasso);
    const QList<QPointF> dragged =
        c.transform ? c.transform(*lasso.selection().selectionRect) : QList<QPointF>();
    if (!dragged.isEmpty()) {
        QList<QPointF> drag;
        for (const QPointF& p : dragged)
            drag << p * kScale;
        doc.drag(1, kScale, drag);
    }
    ASSERT_EQ(lasso.heldStrokes()->size(), 10);
    const QRectF frame = *lasso.selection().selectionRect;

    int wholeArrivals = 0;
    CanvasPainter whole(1, kPage, [&] { ++wholeArrivals; });
    const QImage expected =
        withoutFrame(paintedSettled(whole, wholeArrivals, doc.strokes(1), nullptr), frame);
    QImage blank(expected.size(), expected.format());
    blank.fill(Qt::transparent);
    ASSERT_GT(differingPixels(expected, blank), 1000);
    int pictures = 0;
    const QImage shown =
        paintedSettled(painter, arrivals, doc.strokes(1), &lasso, [&](const QImage& picture) {
            ++pictures;
            if (c.moves) {
                EXPECT_EQ(differingPixels(withoutFrame(picture, frame), expected), 0)
                    << "picture " << pictures;
            }
        });
    EXPECT_EQ(differingPixels(withoutFrame(shown, frame), expected), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LassoLayerTest,
    ::testing::Values(
        HeldCase{"select", 400, {}}, HeldCase{"selectFew", 20, {}},
        HeldCase{
            "scale", 400,
            [](const QRectF& f) {
                const QPointF corner = f.bottomRight();
                return QList<QPointF>{corner, corner + QPointF(20, 10), corner + QPointF(60, 40)};
            }},
        HeldCase{
            "rotate", 400,
            [](const QRectF& f) {
                const QPointF handle = LassoSelection::handlePosition(f, ControlPoint::rotate);
                return QList<QPointF>{handle, handle + QPointF(40, 5), handle + QPointF(90, 30)};
            }},
        HeldCase{
            "move", 400,
            [](const QRectF& f) {
                const QPointF inside = f.center();
                return QList<QPointF>{inside, inside + QPointF(20, 10), inside + QPointF(60, 40)};
            },
            true},
        HeldCase{"moveFew", 20,
                 [](const QRectF& f) {
                     const QPointF inside = f.center();
                     return QList<QPointF>{inside, inside + QPointF(-40, 20)};
                 },
                 true}),
    [](const ::testing::TestParamInfo<HeldCase>& test) { return test.param.name; });

} // namespace
