/*
 * Defines the light and the dark colour scheme and switches the application between them. One
 * pointer names the scheme in force; apply() moves it, installs the matching QPalette for Qt's own
 * widgets and then signals the change, on which the functions registered through follow() run
 * again. Code that paints should ask current() or a role() getter each time and not keep a colour,
 * or it will show the old scheme after a switch.
 */
#include "ui/common/app_theme.h"

#include <QApplication>

namespace {

// makeDark() starts from this scheme, so a role added here has its light value in the dark scheme
// too until it is overridden there.
ColorScheme makeLight() {
    const QColor black(0xFF000000u), white(0xFFFFFFFFu);
    ColorScheme s;
    s.primary = QColor(0xFF6750A4u);
    s.onPrimary = white;
    s.primaryContainer = QColor(0xFFEADDFFu);
    s.onPrimaryContainer = black;
    s.secondary = QColor(0xFF625B71u);
    s.onSecondary = white;
    s.secondaryContainer = QColor(0xFFE8DEF8u);
    s.onSecondaryContainer = black;
    s.tertiary = QColor(0xFF7D5260u);
    s.onTertiary = white;
    s.tertiaryContainer = QColor(0xFFFFD8E4u);
    s.onTertiaryContainer = black;
    s.error = QColor(0xFFBA1A1Au);
    s.onError = white;
    s.errorContainer = QColor(0xFFFFDAD6u);
    s.onErrorContainer = black;
    s.surface = QColor(0xFFFCFCFCu);
    s.onSurface = QColor(0xFF111111u);
    s.surfaceDim = QColor(0xFFE0E0E0u);
    s.surfaceBright = QColor(0xFFFDFDFDu);
    s.surfaceContainerLowest = white;
    s.surfaceContainerLow = QColor(0xFFF8F8F8u);
    s.surfaceContainer = QColor(0xFFF3F3F3u);
    s.surfaceContainerHigh = QColor(0xFFEDEDEDu);
    s.surfaceContainerHighest = QColor(0xFFE7E7E7u);
    s.onSurfaceVariant = QColor(0xFF393939u);
    s.outline = QColor(0xFF6E6E6Eu);
    s.outlineVariant = QColor(0xFFD1D1D1u);
    s.shadow = black;
    s.scrim = black;
    s.inverseSurface = QColor(0xFF2A2A2Au);
    s.onInverseSurface = QColor(0xFFF1F1F1u);
    s.inversePrimary = QColor(0xFFF0E9FFu);
    // Copies the colour, so it has to come after `primary` is set.
    s.surfaceTint = s.primary;
    s.primaryFixed = QColor(0xFFDDD8ECu);
    s.primaryFixedDim = QColor(0xFFBCB2D9u);
    s.onPrimaryFixed = QColor(0xFF2B2245u);
    s.onPrimaryFixedVariant = QColor(0xFF332851u);
    s.secondaryFixed = QColor(0xFFDCDBE1u);
    s.secondaryFixedDim = QColor(0xFFBDBAC4u);
    s.onSecondaryFixed = QColor(0xFF242229u);
    s.onSecondaryFixedVariant = QColor(0xFF2D2933u);
    s.tertiaryFixed = QColor(0xFFE5D8DCu);
    s.tertiaryFixedDim = QColor(0xFFC9B4BCu);
    s.onTertiaryFixed = QColor(0xFF2E1F24u);
    s.onTertiaryFixedVariant = QColor(0xFF39262Cu);
    s.searchMatch = QColor(0xFFFFEB3Bu);
    s.onSearchMatch = black;
    s.paper = white;
    s.onPaperMuted = QColor(0xFF8E8E93u);
    // Given by components because the QColor constructor that takes one QRgb number ignores its
    // alpha. Here alpha is 90 of 255, about 35 percent, so the selected text stays readable
    // beneath it.
    s.textSelection = QColor(0x4D, 0x90, 0xFE, 90);
    return s;
}

// The same roles on dark surfaces: light tones of the same hues, so that every painter keeps its
// contrast.
ColorScheme makeDark() {
    const QColor white(0xFFFFFFFFu);
    // The fixed roles, shadow, scrim, the found words (black on yellow) and the pages' roles stay
    // as in the light scheme.
    ColorScheme s = makeLight();
    s.dark = true;
    s.primary = QColor(0xFFD0BCFFu);
    s.onPrimary = QColor(0xFF381E72u);
    s.primaryContainer = QColor(0xFF4F378Bu);
    s.onPrimaryContainer = white;
    s.secondary = QColor(0xFFCCC2DCu);
    s.onSecondary = QColor(0xFF332D41u);
    s.secondaryContainer = QColor(0xFF4A4458u);
    s.onSecondaryContainer = white;
    s.tertiary = QColor(0xFFEFB8C8u);
    s.onTertiary = QColor(0xFF492532u);
    s.tertiaryContainer = QColor(0xFF633B48u);
    s.onTertiaryContainer = white;
    s.error = QColor(0xFFFFB4ABu);
    s.onError = QColor(0xFF690005u);
    s.errorContainer = QColor(0xFF93000Au);
    s.onErrorContainer = white;
    s.surface = QColor(0xFF141414u);
    s.onSurface = QColor(0xFFE6E6E6u);
    s.surfaceDim = QColor(0xFF141414u);
    s.surfaceBright = QColor(0xFF3A3A3Au);
    // From lowest to highest the containers grow lighter here, 1E to 3C, whereas in the light
    // scheme they grow darker, FF to E7.
    s.surfaceContainerLowest = QColor(0xFF1E1E1Eu);
    s.surfaceContainerLow = QColor(0xFF222222u);
    s.surfaceContainer = QColor(0xFF272727u);
    s.surfaceContainerHigh = QColor(0xFF313131u);
    s.surfaceContainerHighest = QColor(0xFF3C3C3Cu);
    s.onSurfaceVariant = QColor(0xFFC8C8C8u);
    s.outline = QColor(0xFF969696u);
    s.outlineVariant = QColor(0xFF464646u);
    s.inverseSurface = QColor(0xFFE6E6E6u);
    s.onInverseSurface = QColor(0xFF2A2A2Au);
    // The light scheme's primary, since inverseSurface is a light colour here.
    s.inversePrimary = QColor(0xFF6750A4u);
    // Needed again: the copy from makeLight() still holds the light primary, and changing
    // `primary` does not carry over to it.
    s.surfaceTint = s.primary;
    return s;
}

// Null until the first apply(), during which time current() gives the light scheme. It holds an
// address and not a copy, so the scheme must outlive its use.
const ColorScheme* currentScheme = nullptr;

} // namespace

// Both are built during static initialisation. makeDark() calls makeLight() and does not read
// lightTheme, so it does not depend on the order of these two lines.
const ColorScheme AppTheme::lightTheme = makeLight();
const ColorScheme AppTheme::darkTheme = makeDark();

const ColorScheme& AppTheme::current() {
    return currentScheme ? *currentScheme : lightTheme;
}

// Pass lightTheme, darkTheme or another lasting object, not a temporary, because only its address
// is kept. Applying the scheme already in force still emits the signal.
void AppTheme::apply(const ColorScheme& scheme) {
    // Set first, so that widgets reacting to the palette change and the functions run by the
    // signal already read the new scheme from current().
    currentScheme = &scheme;
    QApplication::setPalette(scheme.palette());
    Q_EMIT notifier()->changed();
}

// Created on first use and shared from then on; the caller does not own it.
ThemeNotifier* AppTheme::notifier() {
    static ThemeNotifier notifier;
    return &notifier;
}

// Runs `restyle` once for the present scheme and again after each apply(). The connection is tied
// to `owner` and ends with it, so `restyle` may capture `owner`; anything else it captures by
// pointer or reference must live at least as long.
void AppTheme::follow(QObject* owner, const std::function<void()>& restyle) {
    restyle();
    QObject::connect(notifier(), &ThemeNotifier::changed, owner, restyle);
}

// The getter keeps only which role is meant and looks the colour up when called: one made for
// `primary` gives 6750A4 under the light scheme and D0BCFF once the dark one is applied.
std::function<QColor()> AppTheme::role(QColor ColorScheme::*member) {
    return [member] { return current().*member; };
}

// Maps the roles to Qt's palette. The three groups first get the same colours, and the disabled
// text is toned down afterwards.
QPalette ColorScheme::palette() const {
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, surface);
        p.setColor(group, QPalette::WindowText, onSurface);
        p.setColor(group, QPalette::Base, surfaceContainerLowest);
        p.setColor(group, QPalette::AlternateBase, surfaceContainerLow);
        p.setColor(group, QPalette::Text, onSurface);
        p.setColor(group, QPalette::Button, surfaceContainerLow);
        p.setColor(group, QPalette::ButtonText, primary);
        p.setColor(group, QPalette::BrightText, onPrimary);
        p.setColor(group, QPalette::Highlight, primary);
        p.setColor(group, QPalette::HighlightedText, onPrimary);
        // Tooltips take the inverse pair so that they stand out from the surface: dark in the
        // light scheme, light in the dark one.
        p.setColor(group, QPalette::ToolTipBase, inverseSurface);
        p.setColor(group, QPalette::ToolTipText, onInverseSurface);
        p.setColor(group, QPalette::PlaceholderText, outline);
        p.setColor(group, QPalette::Link, primary);
        p.setColor(group, QPalette::LinkVisited, tertiary);
        p.setColor(group, QPalette::Light, surfaceBright);
        p.setColor(group, QPalette::Midlight, surfaceContainerHigh);
        p.setColor(group, QPalette::Mid, outlineVariant);
        p.setColor(group, QPalette::Dark, outline);
        p.setColor(group, QPalette::Shadow, shadow);
    }
    // Has to follow the loop above, which would otherwise overwrite these entries with the normal
    // text colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, outline);
    return p;
}
