#pragma once

#include <QString>

// A popup menu's style sheet in the current theme's colours (paper, text, the highlighted item);
// `menuRule` and `itemRule` add the menu's own sizes, as style-sheet declarations.
QString themedMenuStyle(const QString& menuRule, const QString& itemRule);
