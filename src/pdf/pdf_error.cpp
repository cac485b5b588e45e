#include "pdf/pdf_error.h"

PdfError::PdfError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString())
    , _kind(kind) {}
