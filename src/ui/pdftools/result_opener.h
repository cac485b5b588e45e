#pragma once

#include <QString>

// Opens what a PDF tool wrote: a PDF in a reader tab (put on the shelf first, as if the user had
// added it), any other file in the desktop's program for it.
namespace ResultOpener {
void open(const QString& path);
}
