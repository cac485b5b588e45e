#include "ui/common/app_theme.h"
#include "ui/viewer/widgets/page_bitmap_painter.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr QColor kBackground(0xe0, 0xe4, 0xe8);

QImage paintedShadow(const QRectF& page, bool whole) {
    QImage image(200, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (whole) {
        // Every layer blended over its whole area, the page's too: what the view shows around
        // a page, whose bitmap then covers its own area.
        p.setPen(Qt::NoPen);
        QColor color = AppTheme::current().shadow;
        color.setAlpha(int(255 * 0.12 / 5));
        for (int i = 5; i >= 1; --i) {
            const qreal spread = i * 2.0;
            p.setBrush(color);
            p.drawRoundedRect(
                page.translated(0, 2).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
                spread, spread);
        }
    } else {
        PageBitmapPainter::paintShadow(p, page);
    }
    return image;
}

int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Around the page the shadow is what its layers drawn whole give, for pages small and large, in
// both themes: to the rounding of blending the layers first, and to a few levels at fractional
// places, where a side falls between pixels. Under the page, which covers it, anything goes. A
// page moved by a fraction of a pixel keeps its shadow: one that changed with it would flicker
// when the real page sizes arrive after the first pages are shown.
TEST(PageShadowTest, AroundThePageAsItsLayersDrawnWhole) {
    struct Case {
        QRectF page;
        int tolerance;
    };
    const Case cases[] = {{{20, 20, 150, 190}, 2},
                          {{20.5, 19.25, 149.5, 190.75}, 6},
                          {{40, 50, 24, 24}, 2},
                          {{30.25, 30.5, 1.5, 1.5}, 6}};
    for (const ColorScheme* theme : {&AppTheme::lightTheme, &AppTheme::darkTheme}) {
        AppTheme::apply(*theme);
        for (const auto& [page, tolerance] : cases) {
            SCOPED_TRACE(QStringLiteral("page %1,%2 %3x%4 dark %5")
                             .arg(page.x())
                             .arg(page.y())
                             .arg(page.width())
                             .arg(page.height())
                             .arg(theme == &AppTheme::darkTheme)
                             .toStdString());
            const QImage ring = paintedShadow(page, false);
            const QImage whole = paintedShadow(page, true);
            const QRect under = page.toAlignedRect();
            int worst = 0;
            for (int y = 0; y < ring.height(); ++y) {
                for (int x = 0; x < ring.width(); ++x) {
                    if (!under.contains(x, y))
                        worst =
                            std::max(worst, channelDifference(ring.pixel(x, y), whole.pixel(x, y)));
                }
            }
            EXPECT_LE(worst, tolerance);
            // The real page sizes arrive and move the page by less than a pixel.
            const QImage moved = paintedShadow(page.translated(0.1, 0.1), false);
            int changed = 0;
            for (int y = 0; y < ring.height(); ++y) {
                for (int x = 0; x < ring.width(); ++x)
                    changed += moved.pixel(x, y) != ring.pixel(x, y);
            }
            EXPECT_EQ(changed, 0);
            // Below the page, where the shadow is darkest.
            EXPECT_NE(ring.pixelColor(int(page.center().x()), int(page.bottom()) + 2), kBackground);
        }
    }
    AppTheme::apply(AppTheme::lightTheme);
}

} // namespace
