#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>

// Icons come from the bundled Material Icons font; each is a code point of that font.
namespace Icons {

inline constexpr char16_t minimize = 0xe15b;
inline constexpr char16_t cropSquare = 0xe3c6;
inline constexpr char16_t filterNone = 0xe3e0;
inline constexpr char16_t close = 0xe5cd;
inline constexpr char16_t moreHoriz = 0xe5d3;
inline constexpr char16_t expandMore = 0xe5cf;
inline constexpr char16_t build = 0xe869;
inline constexpr char16_t settings = 0xe8b8;
inline constexpr char16_t sort = 0xe164;
inline constexpr char16_t add = 0xe145;
inline constexpr char16_t search = 0xe8b6;
inline constexpr char16_t toc = 0xe8de;
inline constexpr char16_t description = 0xe873;
inline constexpr char16_t pictureAsPdf = 0xe415;
inline constexpr char16_t chevronLeft = 0xe5cb;
inline constexpr char16_t chevronRight = 0xe5cc;
inline constexpr char16_t zoomIn = 0xe8ff;
inline constexpr char16_t zoomOut = 0xe900;
inline constexpr char16_t translate = 0xe8e2;
inline constexpr char16_t undo = 0xe166;
inline constexpr char16_t redo = 0xe15a;
inline constexpr char16_t deleteIcon = 0xe872;
inline constexpr char16_t contentCopy = 0xe14d;
inline constexpr char16_t calendarToday = 0xe935;
inline constexpr char16_t insertDriveFile = 0xe24d;

// Registers the bundled font with the application; safe to call more than once.
void load();
// The icon font at a pixel size.
QFont font(int pixelSize);
// A crisp icon of one glyph in one colour, drawn for the screen's device pixel ratio.
QIcon icon(char16_t glyph, const QColor& color, int pixelSize = 20);

} // namespace Icons
