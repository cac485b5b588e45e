#pragma once

#include <QColor>
#include <QPalette>

// The program's colour scheme (a light Material 3 scheme). Widgets get it through the palette;
// our own painters read the roles directly from AppTheme::lightTheme.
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
    bool dark = false;

    // The widget palette built from these roles.
    QPalette palette() const;
};

struct AppTheme {
    static const ColorScheme lightTheme;
};
