#pragma once

#include <QString>
#include <QStringList>

// The file an operation writes, made safely: the work goes to a temporary file in the output's
// folder, and commit() renames it into place. A file that is never committed is removed, so an
// error or a cancel leaves nothing behind. Throws PdfError when the output may not be written:
// it is one of the inputs, it exists and may not be replaced, or its folder is not writable.
class OutputFile {
public:
    OutputFile(const QString& path, bool replace, const QStringList& inputs);
    // Why `path` may not be written over by a run that reads `inputs` (it is one of them), or
    // empty: forms ask this before they offer to replace an existing file.
    static QString inputClash(const QString& path, const QStringList& inputs);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Where to write the content.
    QString tempPath() const { return _temp; }
    QString path() const { return _path; }
    // Flushes the temporary file to disk and moves it into place; throws PdfError on failure.
    void commit();

private:
    QString _path;
    QString _temp;
    bool _replace = false;
    bool _committed = false;
};
