/*
 * Loads a font file into the application's font database and checks that it provides the expected
 * family. readThemeFont() turns a family name into a path in the font directory and hands it to
 * readFont(), dropping the result.
 */
#include "translation/utils/font_utils.h"

#include "translation/utils/dir_utils.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

void readThemeFont(const QString& family) {
    // Returning here also keeps getFontDir() from creating the directory when no custom font is in
    // use.
    if (family == QStringLiteral("system"))
        return;
    // The family doubles as a file name; one that would leave the font directory is refused.
    if (family.isEmpty() || family.contains(QLatin1Char('/')) ||
        family.contains(QLatin1Char('\\')) || family == QStringLiteral("..") ||
        family == QStringLiteral("."))
        return;
    readFont(getFontDir() + QLatin1Char('/') + family, family);
}

bool readFont(const QString& path, const QString& family) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Qt reports data it cannot load as a font with the id -1.
    const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
    if (id < 0)
        return false;
    // By now the font is registered, and it stays so even when the family differs and false is
    // returned.
    return QFontDatabase::applicationFontFamilies(id).contains(family);
}
