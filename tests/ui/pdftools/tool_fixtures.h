#pragma once

#include "support/test_paths.h"

#include "pdf/tools/pdf_tools.h"

#include <QDir>
#include <QString>

// Real PDFs for the tool forms: the first pages of a corpus document, copied into a folder.
namespace tool_fixtures {

inline QString pages(const QString& folder, const QString& name, int count) {
    const QString path = QDir(folder).filePath(name);
    pdftools::extract(test_paths::corpus("real/hyperref.pdf"), QStringLiteral("1-%1").arg(count),
                      {path, true});
    return path;
}

} // namespace tool_fixtures
