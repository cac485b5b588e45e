/*
 * Measures how far foreground and background colours stand apart in the light and dark themes, and
 * fails where a pair falls below its minimum ratio. Colours go through luminance() into
 * contrast(), and a tinted background is first mixed by over(). Two tables drive the checks: one
 * names roles of ColorScheme as member pointers, the other names roles of the QPalette that a
 * scheme builds. Both are run against both themes. The last test checks the formula itself, so
 * when it fails the results of the other two mean nothing.
 */
#include "ui/common/app_theme.h"
#include "ui/viewer/widgets/top_bar_button.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// WCAG 2 relative luminance of an opaque colour.
double luminance(const QColor& c) {
    // Undoes the sRGB curve, because the weights below hold for linear light only; near black the
    // curve is a straight line, hence the two branches. For 0x777777, v is 119/255 = 0.467 and
    // comes out as about 0.184.
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so a grey has the luminance of its single channel value, white has
    // 1 and black 0.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour goes on top whichever argument it is, so the order of a and b does not
// matter. The 0.05 keeps the divisor above zero for black: black on white gives 1.05 / 0.05 = 21,
// and equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` at `alpha` laid over the opaque `under`.
QColor over(const QColor& top, double alpha, const QColor& under) {
    // Mixes the stored sRGB values, not linear light. The alpha channels of both colours are
    // ignored and the result is opaque, as luminance() needs. Black at 0.05 over white gives 0.95
    // in each channel.
    return QColor::fromRgbF(float(top.redF() * alpha + under.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + under.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + under.blueF() * (1 - alpha)));
}

constexpr double kText = 4.5;    // WCAG AA, normal text
constexpr double kGraphic = 3.0; // WCAG AA, icons, focus rings and control borders

using Role = QColor ColorScheme::*;

// The roles are member pointers, so one row serves both themes: the scheme is supplied only when
// the test reads the colour.
struct RolePair {
    const char* use;
    Role foreground;
    Role background;
    double minimum;
    // Null means that the background is used as it stands, and tintAlpha is then not read.
    Role tint = nullptr; // a tint of this role laid over the background first
    double tintAlpha = 0;
};

// Every pair of theme roles the interface draws one on the other.
const RolePair kRolePairs[] = {
    {"text on the window", &ColorScheme::onSurface, &ColorScheme::surface, kText},
    {"text on fields and the top bar", &ColorScheme::onSurface,
     &ColorScheme::surfaceContainerLowest, kText},
    {"text of the side panels and the rail (page number, zoom)", &ColorScheme::onSurface,
     &ColorScheme::surfaceContainerLow, kText},
    {"text on cards, section heads and the search field", &ColorScheme::onSurface,
     &ColorScheme::surfaceContainer, kText},
    {"a focused result row", &ColorScheme::onSurface, &ColorScheme::surfaceContainerHigh, kText},
    {"quieter text on the window", &ColorScheme::onSurfaceVariant, &ColorScheme::surface, kText},
    {"quieter text in the side panels", &ColorScheme::onSurfaceVariant,
     &ColorScheme::surfaceContainerLow, kText},
    {"placeholders in fields", &ColorScheme::outline, &ColorScheme::surfaceContainerLowest, kText},
    {"placeholder of the search field", &ColorScheme::outline, &ColorScheme::surfaceContainer,
     kText},
    {"text on primary buttons and selections", &ColorScheme::onPrimary, &ColorScheme::primary,
     kText},
    {"text on primary containers", &ColorScheme::onPrimaryContainer, &ColorScheme::primaryContainer,
     kText},
    {"the current search result", &ColorScheme::onSecondaryContainer,
     &ColorScheme::secondaryContainer, kText},
    {"a found word in the results", &ColorScheme::onSearchMatch, &ColorScheme::searchMatch, kText},
    {"tooltips", &ColorScheme::onInverseSurface, &ColorScheme::inverseSurface, kText},
    {"links and text buttons", &ColorScheme::primary, &ColorScheme::surfaceContainerLowest, kText},
    {"errors", &ColorScheme::error, &ColorScheme::surface, kText},
    {"text on errors", &ColorScheme::onErrorContainer, &ColorScheme::errorContainer, kText},

    {"top bar icons", &ColorScheme::onSurface, &ColorScheme::surfaceContainerLowest, kGraphic,
     &ColorScheme::onSurface, 0.05},
    {"a highlighted top bar toggle", &ColorScheme::primary, &ColorScheme::surfaceContainerLowest,
     kGraphic, &ColorScheme::primary, TopBarButton::kHighlightAlpha},
    {"focus rings and undo in the top bar", &ColorScheme::primary,
     &ColorScheme::surfaceContainerLowest, kGraphic},
    {"focus rings in the side panels", &ColorScheme::primary, &ColorScheme::surfaceContainerLow,
     kGraphic},
    {"rail icons", &ColorScheme::onSurface, &ColorScheme::surfaceContainerLow, kGraphic},
    {"drawing tools not chosen", &ColorScheme::onSurfaceVariant,
     &ColorScheme::surfaceContainerLowest, kGraphic},
    {"the search field's magnifier", &ColorScheme::onSurfaceVariant, &ColorScheme::surfaceContainer,
     kGraphic},
    {"field borders and switches", &ColorScheme::outline, &ColorScheme::surfaceContainerLowest,
     kGraphic},
};

// The widget palette's pairs, as Qt's own widgets draw them.
const struct {
    const char* use;
    QPalette::ColorRole foreground;
    QPalette::ColorRole background;
} kPalettePairs[] = {
    {"window text", QPalette::WindowText, QPalette::Window},
    {"field text", QPalette::Text, QPalette::Base},
    {"button text", QPalette::ButtonText, QPalette::Button},
    {"selected text", QPalette::HighlightedText, QPalette::Highlight},
    {"tooltip text", QPalette::ToolTipText, QPalette::ToolTipBase},
    {"placeholder text", QPalette::PlaceholderText, QPalette::Base},
    {"links", QPalette::Link, QPalette::Base},
};

// Holds only the addresses of the schemes, so this table does not depend on their being
// initialised before it.
const struct {
    const char* name;
    const ColorScheme* scheme;
} kThemes[] = {{"light", &AppTheme::lightTheme}, {"dark", &AppTheme::darkTheme}};

} // namespace

TEST(ThemeContrastTest, EveryRolePairTheInterfaceDrawsIsReadable) {
    for (const auto& theme : kThemes) {
        const ColorScheme& s = *theme.scheme;
        for (const RolePair& pair : kRolePairs) {
            // Names the theme and the use in a failure, which the loops would otherwise hide. The
            // check below is an EXPECT, so one poor pair does not keep the rest from being
            // measured.
            SCOPED_TRACE(std::string(theme.name) + ": " + pair.use);
            // A tint changes what the foreground is seen against, so it is mixed in before
            // measuring. In the tinted rows it is the foreground's own role, which draws the
            // background towards the foreground: top bar icons are measured against their field
            // with 5% of the icon colour in it.
            const QColor background = pair.tint
                                          ? over(s.*pair.tint, pair.tintAlpha, s.*pair.background)
                                          : s.*pair.background;
            EXPECT_GE(contrast(s.*pair.foreground, background), pair.minimum)
                << (s.*pair.foreground).name().toStdString() << " on "
                << background.name().toStdString();
        }
    }
}

TEST(ThemeContrastTest, ThePalettesTextIsReadable) {
    for (const auto& theme : kThemes) {
        const QPalette palette = theme.scheme->palette();
        for (const auto& pair : kPalettePairs) {
            SCOPED_TRACE(std::string(theme.name) + ": " + pair.use);
            // Only the Active group is measured; the colours of disabled and inactive widgets are
            // not covered here.
            const QColor fg = palette.color(QPalette::Active, pair.foreground);
            const QColor bg = palette.color(QPalette::Active, pair.background);
            // Each palette pair is text, so the stricter minimum applies to them all and the table
            // needs no column for it.
            EXPECT_GE(contrast(fg, bg), kText)
                << fg.name().toStdString() << " on " << bg.name().toStdString();
        }
    }
}

TEST(ThemeContrastTest, TheContrastFormulaMatchesWcag) {
    // Reference values from the WCAG definition.
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {{Qt::black, Qt::white, 21.0},
                 {QColor(0x777777), Qt::white, 4.48},
                 {QColor(0x767676), Qt::white, 4.54},
                 {Qt::white, Qt::white, 1.0}};
    // The references are rounded to two decimals, hence the tolerance. The two greys lie on either
    // side of kText: 0x777777 gives 1.05 / 0.2345 = 4.48 and just fails it, 0x767676 gives 4.54
    // and passes.
    for (const auto& c : cases)
        EXPECT_NEAR(contrast(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}
