#pragma once

// Screen readers see the thumbnail list as a list of buttons "第 N 页" that can be pressed, not
// as a table of cells. Installs the accessibility factory once; safe to call again.
void installThumbnailAccessibility();
