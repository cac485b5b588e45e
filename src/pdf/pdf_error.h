#pragma once

#include <QString>

#include <stdexcept>

// The one error type that leaves the engine facade. MuPDF's own errors are caught inside
// src/pdf/ and rethrown as this, with a message fit to show to the user.
class PdfError : public std::runtime_error {
public:
    enum class Kind { missingFile, notPdf, damaged, passwordProtected, pageOutOfRange, other };

    PdfError(Kind kind, const QString& message);

    Kind kind() const { return _kind; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind _kind;
};
