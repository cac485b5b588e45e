#include "ui/common/icons.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QRawFont>

namespace {

// The number of pixels of an icon that carry its colour.
int inked(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

// The bundled font is the one drawn from, under a family no system font shares (the system of
// the tests holds "Material Icons" as TTF, WOFF and WOFF2), and every icon has its glyph in it.
TEST(IconsTest, IconsAreDrawnFromTheBundledFontUnderAFamilyOfItsOwn) {
    const QFont font = Icons::font(24);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), font.family());
    EXPECT_NE(font.family(), QStringLiteral("Material Icons"));
    EXPECT_EQ(QFontDatabase::families().count(font.family()), 1);

    const struct {
        const char* name;
        char16_t glyph;
    } cases[] = {
        {"close", Icons::close},
        {"search", Icons::search},
        {"settings", Icons::settings},
        {"translate", Icons::translate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(raw.supportsCharacter(QChar(c.glyph)));
        EXPECT_GT(inked(Icons::icon(c.glyph, Qt::black, 24), 24), 20);
    }
}

} // namespace
