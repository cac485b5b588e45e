#include "lekto_pdf_bench.h"
int runPdfBench(const QStringList&) {
    return 0;
}
