#pragma once

#include <QStringList>

// `lekto-pdf bench`: times the engine on the corpus against mutool and pdftotext.
int runPdfBench(const QStringList& args);
