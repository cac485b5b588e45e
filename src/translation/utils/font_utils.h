#pragma once

#include <QString>

// Registers `family` (TranslationSettings::fontFamily; "system": nothing) from the file of that
// name in the font directory. Failures are silent.
void readThemeFont(const QString& family);
// Reads the font file at `path` and registers it with the application; returns false when the
// file cannot be read or is not a font Qt can load, or when the family it holds is not `family`.
bool readFont(const QString& path, const QString& family);
