/*
 * Derives the program's directories from Qt's AppDataLocation; getWorkDir() only names its path,
 * without creating it.
 */
#include "translation/utils/dir_utils.h"

#include <QDir>
#include <QStandardPaths>

QString getWorkDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString getFontDir() {
    const QString dir = getWorkDir() + QStringLiteral("/fonts");
    QDir().mkpath(dir);
    return dir;
}
