/*
 * Joins relative names to directories fixed at compile time, while home() reads HOME afresh on
 * each call.
 */
#include "support/test_paths.h"

#include <QDir>

namespace test_paths {

QString corpus(const QString& relative) {
    return QDir(LEKTO_CORPUS_DIR).filePath(relative);
}

QString data(const QString& relative) {
    return QDir(LEKTO_TEST_DATA_DIR).filePath(relative);
}

QString home() {
    return qEnvironmentVariable("HOME");
}

} // namespace test_paths
