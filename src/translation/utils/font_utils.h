#pragma once

#include <QString>

// Registers the font family named by the preference "fontFamily" ("system" or absent: nothing)
// from the file of that name in the font directory. Failures are silent.
void readThemeFont();
// Reads the font file at `path` and registers it with the application; returns false when the
// file cannot be read or is not a font Qt can load, or when the family it holds is not `family`.
bool readFont(const QString& path, const QString& family);
