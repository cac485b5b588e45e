#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>

#include <functional>

// The program's colour schemes (light and dark Material 3 schemes). Widgets get the current one
// through the palette; our own painters read its roles from AppTheme::current().
struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor onSurfaceVariant, outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, onInverseSurface, inversePrimary, surfaceTint;
    QColor primaryFixed, primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant;
    QColor secondaryFixed, secondaryFixedDim, onSecondaryFixed, onSecondaryFixedVariant;
    QColor tertiaryFixed, tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant;
    // A found word in the search results, and its text.
    QColor searchMatch, onSearchMatch;
    // The pages keep their colours in both schemes: blank paper while a page is rendered, the
    // muted text said on it, and selected text laid over it.
    QColor paper, onPaperMuted, textSelection;
    bool dark = false;

    // The widget palette built from these roles.
    QPalette palette() const;
};

// Tells its listeners that the program's theme changed (UI thread only).
class ThemeNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};

struct AppTheme {
    static const ColorScheme lightTheme;
    static const ColorScheme darkTheme;

    // The scheme the program shows now; lightTheme until apply() chooses another.
    static const ColorScheme& current();
    // Makes `scheme` (lightTheme or darkTheme) the program's theme: the application palette
    // follows, every painter repaints and every follower restyles. UI thread only.
    static void apply(const ColorScheme& scheme);
    static ThemeNotifier* notifier();
    // Runs `restyle` now and again after every change of theme, for as long as `owner` lives:
    // for styles that are built once (style sheets, widget palettes, icons).
    static void follow(QObject* owner, const std::function<void()>& restyle);
    // A role of the current scheme, read anew each time it is called.
    static std::function<QColor()> role(QColor ColorScheme::*member);
};
