#pragma once

#include <QCoreApplication>
#include <QString>

#include <stdexcept>

// The one error type that leaves the engine facade. MuPDF's own errors are caught inside
// src/pdf/ and rethrown as this, with a message fit to show to the user; MuPDF's own words, for
// logs and bug reports, are in detail().
class PdfError : public std::runtime_error {
    Q_DECLARE_TR_FUNCTIONS(PdfError)

public:
    // cancelled: the work was stopped by its owner (a view that closed, the program quitting).
    // overLimit: the work ran past its time or memory limit and was stopped.
    enum class Kind {
        missingFile,
        notPdf,
        damaged,
        passwordProtected,
        wrongPassword,
        pageOutOfRange,
        cancelled,
        overLimit,
        other
    };

    PdfError(Kind kind, const QString& message, const QString& detail = {});

    Kind kind() const { return _kind; }
    QString message() const { return QString::fromUtf8(what()); }
    QString detail() const { return _detail; }

private:
    Kind _kind;
    QString _detail;
};
