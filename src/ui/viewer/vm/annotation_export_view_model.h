#pragma once

#include <QObject>
#include <QString>

#include <functional>

class MarkerViewModel;
class PdfToolRunner;

// "导出带批注的 PDF" of a reader tab: writes a copy of the book with the tab's annotations as
// standard PDF annotations (or drawn into the pages) on the work pool. The archive is saved first
// and the copy made from what the tab shows at the moment of the request, so the last edit is in
// it. UI thread only.
class AnnotationExportViewModel : public QObject {
    Q_OBJECT
public:
    // `password` gives the password the tab opened the book with, asked at each export.
    AnnotationExportViewModel(QString pdfPath, MarkerViewModel* marker,
                              std::function<QString()> password, QObject* parent = nullptr);

    const QString& pdfPath() const { return _pdfPath; }
    QString defaultOutput() const;
    // The runner that writes the copy; its signals say how the export goes.
    PdfToolRunner* runner() const { return _runner; }

    // Starts the export into `output` (replacing a file there when `replace`); false with
    // failed() when it cannot start (no annotations loaded, an export under way).
    bool start(const QString& output, bool flatten, bool replace);

Q_SIGNALS:
    void failed(const QString& message);

private:
    QString _pdfPath;
    MarkerViewModel* _marker;
    std::function<QString()> _password;
    PdfToolRunner* _runner;
};
