/*
 * Stores the message as UTF-8 in std::runtime_error, where message() decodes it.
 */
#include "pdf/pdf_error.h"

PdfError::PdfError(Kind kind, const QString& message, const QString& detail)
    : std::runtime_error(message.toStdString())
    , _kind(kind)
    , _detail(detail) {}
