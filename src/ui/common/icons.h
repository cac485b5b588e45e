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
inline constexpr char16_t invertColors = 0xe891;
inline constexpr char16_t translate = 0xe8e2;
inline constexpr char16_t undo = 0xe166;
inline constexpr char16_t redo = 0xe15a;
inline constexpr char16_t deleteIcon = 0xe872;
inline constexpr char16_t contentCopy = 0xe14d;
inline constexpr char16_t calendarToday = 0xe935;
// PDF tools and settings screens.
inline constexpr char16_t swapHoriz = 0xe8d4;
inline constexpr char16_t importExport = 0xe0c3;
inline constexpr char16_t mergeType = 0xe252;
inline constexpr char16_t callSplit = 0xe0b6;
inline constexpr char16_t tableChart = 0xe265;
inline constexpr char16_t slideshow = 0xe41b;
inline constexpr char16_t compress = 0xe94d;
inline constexpr char16_t autoStories = 0xe666;
inline constexpr char16_t findInPage = 0xe880;
inline constexpr char16_t lock = 0xe897;
inline constexpr char16_t lockOpen = 0xe898;
inline constexpr char16_t brandingWatermark = 0xe06b;
inline constexpr char16_t arrowForward = 0xe5c8;
inline constexpr char16_t dragIndicator = 0xe945;
inline constexpr char16_t insertDriveFile = 0xe24d;
inline constexpr char16_t folderOpen = 0xe2c8;
inline constexpr char16_t edit = 0xe3c9;
inline constexpr char16_t tune = 0xe429;
inline constexpr char16_t menuBook = 0xea19;
inline constexpr char16_t brush = 0xe3ae;
inline constexpr char16_t speed = 0xe9e4;
inline constexpr char16_t keyboard = 0xe312;
inline constexpr char16_t save = 0xe161;
inline constexpr char16_t restore = 0xe8b3;
inline constexpr char16_t rotateLeft = 0xe419;
inline constexpr char16_t rotateRight = 0xe41a;
inline constexpr char16_t selectAll = 0xe162;
// Reader rails, panels and top bar.
inline constexpr char16_t gridView = 0xe9b0;
inline constexpr char16_t keyboardArrowUp = 0xe316;
inline constexpr char16_t keyboardArrowDown = 0xe313;
inline constexpr char16_t article = 0xef42;
inline constexpr char16_t verticalSplit = 0xe949;
inline constexpr char16_t chatBubbleOutline = 0xe0cb;
inline constexpr char16_t comment = 0xe0b9;
// Split view and Markdown viewer.
inline constexpr char16_t errorOutline = 0xe001;
inline constexpr char16_t helpOutline = 0xe8fd;
inline constexpr char16_t refresh = 0xe5d5;
inline constexpr char16_t arrowUpward = 0xe5d8;
inline constexpr char16_t arrowDownward = 0xe5db;
// Drawing and markup tools.
inline constexpr char16_t borderColor = 0xe22b;
inline constexpr char16_t panTool = 0xe925;
inline constexpr char16_t highlight = 0xe25f;
inline constexpr char16_t formatUnderlined = 0xe249;
inline constexpr char16_t formatStrikethrough = 0xe257;
inline constexpr char16_t horizontalRule = 0xf108;
inline constexpr char16_t radioButtonUnchecked = 0xe836;
inline constexpr char16_t northEast = 0xf1e1;
inline constexpr char16_t changeHistory = 0xe86b;
inline constexpr char16_t starBorder = 0xe83a;
inline constexpr char16_t autoFixNormal = 0xe664;
inline constexpr char16_t highlightAlt = 0xef52;
inline constexpr char16_t textFields = 0xe262;
inline constexpr char16_t check = 0xe5ca;

// Registers the bundled font with the application; safe to call more than once, from any thread.
void load();
// The icon font at a pixel size.
QFont font(int pixelSize);
// A crisp icon of one glyph in one colour, drawn for the screen's device pixel ratio.
QIcon icon(char16_t glyph, const QColor& color, int pixelSize = 20);

} // namespace Icons
